#include "BitAllocation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Constants.h"

namespace sarn::wsq {
namespace {

constexpr std::uint32_t kMaxStoredWidth = 0xFFFF;
constexpr int kUnweightedSubbands = 4;  // subbands 0..3 keep a relative width of 1
constexpr double kRelativeWidthScale = 10.0;
// Peak / width stays below this, a margin under the 16-bit escape for the rounding of the stored width.
constexpr double kMaxPeakIndex = 60000.0;

// Share of the image area that each subband stands for.
double AreaShare(int subband) {
  if (subband < 4) return 1.0 / 1024.0;
  if (subband < 51) return 1.0 / 256.0;
  return 1.0 / 16.0;
}

double Weight(int subband) {
  switch (subband) {
    case 52: case 56: return 1.32;
    case 53: case 55: case 58: case 59: return 1.08;
    case 54: case 57: return 1.42;
    default: return 1.0;
  }
}

double WindowVariance(const std::vector<double>& coefficients, int width, const Rect& band) {
  const int x0 = band.x + band.width / 8;
  const int y0 = band.y + (9 * band.height) / 32;
  const int columns = (3 * band.width) / 4;
  const int rows = (7 * band.height) / 16;
  const double count = static_cast<double>(columns) * rows;
  if (count < 2) return 0.0;
  double sum = 0.0;
  double squares = 0.0;
  for (int y = y0; y < y0 + rows; ++y) {
    const double* row = coefficients.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = x0; x < x0 + columns; ++x) {
      sum += row[x];
      squares += row[x] * row[x];
    }
  }
  return (squares - sum * sum / count) / (count - 1.0);
}

}  // namespace

std::array<double, kSubbandCount> SubbandVariances(const std::vector<double>& coefficients, int width,
                                                   const SubbandLayout& layout) {
  std::array<double, kSubbandCount> variances{};
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    variances[k] = WindowVariance(coefficients, width, layout.subbands[k]);
  }
  return variances;
}

std::array<double, kSubbandCount> SubbandPeaks(const std::vector<double>& coefficients, int width,
                                               const SubbandLayout& layout) {
  std::array<double, kSubbandCount> peaks{};
  for (int k = 0; k < kSubbandCount; ++k) {
    const Rect& band = layout.subbands[k];
    for (int y = band.y; y < band.y + band.height; ++y) {
      const double* row = coefficients.data() + static_cast<std::ptrdiff_t>(y) * width;
      for (int x = band.x; x < band.x + band.width; ++x) peaks[k] = std::max(peaks[k], std::fabs(row[x]));
    }
  }
  return peaks;
}

std::optional<QuantisationTable> AllocateBits(const std::array<double, kSubbandCount>& variances,
                                              const std::array<double, kSubbandCount>& peaks, double bitRate) {
  std::array<bool, kSubbandCount> coded{};
  std::array<double, kSubbandCount> relative{};
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    coded[k] = variances[k] >= kMinCodedVariance;
    if (coded[k]) {
      relative[k] = k < kUnweightedSubbands ? 1.0 : kRelativeWidthScale / (Weight(k) * std::log(variances[k]));
    }
  }
  // Rate model: subband k spends log2(2 gamma sigma_k / Q_k) bits a coefficient; Q_k = relative_k / q.
  // Drop the subbands that would get no bits and solve again until none is left to drop.
  std::array<double, kSubbandCount> width{};
  for (bool dropped = true; dropped;) {
    dropped = false;
    double share = 0.0;
    double logProduct = 0.0;
    for (int k = 0; k < kCodedSubbandCount; ++k) {
      if (!coded[k]) continue;
      share += AreaShare(k);
      logProduct += AreaShare(k) * std::log2(std::sqrt(variances[k]) / relative[k]);
    }
    if (share == 0.0) break;
    const double q = std::pow(2.0, bitRate / share - 1.0) / kLoadingFactor / std::pow(2.0, logProduct / share);
    for (int k = 0; k < kCodedSubbandCount; ++k) {
      if (!coded[k]) continue;
      width[k] = relative[k] / q;
      if (width[k] >= 2.0 * kLoadingFactor * std::sqrt(variances[k])) {
        coded[k] = false;
        dropped = true;
      }
    }
  }

  QuantisationTable table;
  table.binCentre = kBinCentreStored;
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    if (!coded[k]) continue;
    const auto binWidth = ToScaled(std::max(width[k], peaks[k] / kMaxPeakIndex), kMaxStoredWidth);
    if (!binWidth) return std::nullopt;
    const auto zeroBin = ToScaled(kZeroBinRatio * binWidth->Value(), kMaxStoredWidth);
    if (!zeroBin) return std::nullopt;
    table.binWidth[k] = *binWidth;
    table.zeroBin[k] = *zeroBin;
  }
  return table;
}

}  // namespace sarn::wsq
