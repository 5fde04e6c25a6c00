// Impressions from the ridge test patterns: per finger a ridge orientation, a period and planted minutiae;
// per impression a rigid motion, partial contact, blur and noise.
#include <cmath>
#include <vector>

#include "fpgen/patterns.h"
#include "fpgen/random.h"
#include "image_source.h"
#include "seeds.h"

namespace sarn::calibrate {
namespace {

using namespace fpgen::patterns;

constexpr int kPlantedPerFinger = 44;
constexpr double kMinPlantedSpacingPeriods = 3.0;
constexpr int kPlantingMarginPx = 24;
constexpr uint8_t kBackground = 255;

double Unit(uint64_t& state) {
  state = MixSeed(state, 1);
  return UnitOf(state);
}

PlantedPattern FingerPattern(int finger) {
  uint64_t state = MixSeed(0xF1A9E4, uint64_t(finger));
  double orientation = 180.0 * Unit(state);
  double period = 8.5 + 2.0 * Unit(state);
  std::vector<MinutiaRequest> requests;
  for (int attempt = 0; attempt < 4000 && int(requests.size()) < kPlantedPerFinger; ++attempt) {
    double x = kPlantingMarginPx + (kImageWidth - 2 * kPlantingMarginPx) * Unit(state);
    double y = kPlantingMarginPx + (kImageHeight - 2 * kPlantingMarginPx) * Unit(state);
    bool crowded = false;
    for (const MinutiaRequest& r : requests)
      crowded |= std::hypot(r.x - x, r.y - y) < kMinPlantedSpacingPeriods * period;
    if (crowded) continue;
    MinutiaType type = Unit(state) < 0.5 ? MinutiaType::Ending : MinutiaType::Bifurcation;
    requests.push_back({x, y, type, Unit(state) < 0.5 ? 1 : -1});
  }
  return Minutiae(kImageWidth, kImageHeight, orientation, period, requests);
}

// Lifts the part of the finger outside an ellipse covering `contact` of the frame.
Image ApplyContact(Image image, double contact) {
  if (contact >= 1.0) return image;
  const double scale = std::sqrt(std::max(contact, 0.0) * 4.0 / 3.14159265358979323846);
  const double rx = 0.5 * kImageWidth * scale, ry = 0.5 * kImageHeight * scale;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      double u = (x - 0.5 * kImageWidth) / rx, v = (y - 0.5 * kImageHeight) / ry;
      if (rx <= 0 || ry <= 0 || u * u + v * v > 1.0) image.at(x, y) = kBackground;
    }
  return image;
}

class PatternSource : public ImageSource {
 public:
  std::string Name() const override { return "patterns"; }
  SeriesLevels Series() const override {
    return {{0, 25, 50, 75, 100, 130}, {0, 1, 2, 3, 4}, {1.0, 0.7, 0.5, 0.3, 0.15, 0.05}};
  }

  fpgen::GreyImage Render(const ImpressionSpec& spec, uint64_t seed) const override {
    // Impressions of one finger come in runs; its pattern is rendered once per run and thread.
    thread_local int cachedFinger = -1;
    thread_local Image cached;
    if (cachedFinger != spec.finger) {
      cached = FingerPattern(spec.finger).image;
      cachedFinger = spec.finger;
    }
    Image image = cached;
    image = Rotate(image, spec.rotationDeg, kBackground);
    image = Translate(image, spec.shiftX, spec.shiftY, kBackground);
    image = ApplyContact(std::move(image), spec.contact);
    if (spec.blur > 0) image = Blur(image, spec.blur);
    if (spec.noise > 0) image = AddNoise(image, spec.noise, seed);
    return image;
  }
};

}  // namespace

std::unique_ptr<ImageSource> MakePatternSource() { return std::make_unique<PatternSource>(); }

}  // namespace sarn::calibrate
