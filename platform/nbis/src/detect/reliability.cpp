#include "detect/reliability.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sarn::nbis::detect {
namespace {

struct Band {
  double low;
  double high;
};

// Bands by block quality 0..4.
constexpr std::array<Band, 5> kBands{{{0.01, 0.04}, {0.05, 0.09}, {0.10, 0.24}, {0.25, 0.49}, {0.50, 0.99}}};

}  // namespace

double Reliability(const GreyView& image, const BlockMaps& maps, const lfsparms& params, double ippmm, int x, int y) {
  int level = std::clamp(maps.quality.At(x / params.blockSize, y / params.blockSize), 0, 4);
  const double largest = std::max(image.width, image.height);
  const int radius = int(std::clamp(std::round(params.reliabilityRadiusMm * ippmm), 1.0, largest));
  double sum = 0, squares = 0;
  int count = 0;
  for (int yy = std::max(0, y - radius); yy <= std::min(image.height - 1, y + radius); ++yy)
    for (int xx = std::max(0, x - radius); xx <= std::min(image.width - 1, x + radius); ++xx) {
      double v = image.At(xx, yy);
      sum += v;
      squares += v * v;
      ++count;
    }
  double mean = sum / count;
  double spread = std::sqrt(std::max(0.0, squares / count - mean * mean));
  double meanFactor = 1.0 - std::fabs(mean - params.idealMean) / params.idealMean;
  double spreadFactor = std::min(spread, params.idealStd) / params.idealStd;
  double factor = std::clamp(std::min(meanFactor, spreadFactor), 0.0, 1.0);
  const Band& band = kBands[level];
  return band.low + (band.high - band.low) * factor;
}

}  // namespace sarn::nbis::detect
