#include "realistic_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fpgen/random.h"
#include "impression_render.h"
#include "tuning.h"
#include "value_noise.h"

namespace fpgen {
namespace {

using std::numbers::pi;

constexpr std::uint64_t kCreaseStream = 40;
constexpr int kMaxCreases = 8;
constexpr double kDryCellPixels = 6.0;
constexpr double kDryThinning = 0.3;        // field units at dryness 1, everywhere
constexpr double kDryBreaking = 1.6;        // field units at dryness 1, where the skin is driest
constexpr double kDryPaling = 75.0;         // grey levels at dryness 1
constexpr double kWetThickening = 0.45;     // field units at wetness 1
constexpr double kWetSmudgeCellPixels = 16.0;
constexpr double kWetValleyDarkening = 30.0;  // grey levels at wetness 1
constexpr double kPressureCellPixels = 70.0;
constexpr double kPressureSwing = 0.45;     // field units at unevenness 1
constexpr double kHeavyThickening = 0.2;    // field units at pressure 1
constexpr double kLightThinning = 0.1;      // field units at pressure -1, everywhere
constexpr double kLightBreaking = 0.2;      // field units at pressure -1, where the skin touches least
constexpr double kLightPaling = 35.0;       // grey levels at pressure -1
constexpr double kHeavyDarkening = 15.0;    // grey levels at pressure 1
constexpr double kTextureCellPixels = 4.0;
constexpr double kTextureGreys = 18.0;      // at texture 1
constexpr double kCreaseEdgePixels = 1.2;

// A crease or scar: a thin pale line across the ridges, a property of the skin (master pixels).
struct Crease {
  double x0, y0, x1, y1, halfWidth;
  double Distance(double x, double y) const {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
  }
};

// The finger's creases in a fixed order; an impression shows the first few.
std::vector<Crease> FingerCreases(const FingerData& finger, int shown) {
  Random random(DeriveSeed(finger.seed, kCreaseStream));
  std::vector<Crease> creases;
  for (int i = 0; i < kMaxCreases; ++i) {
    const double cx = finger.model.outlineCentreX + random.Uniform(-140.0, 140.0);
    const double cy = finger.model.outlineCentreY + random.Uniform(-180.0, 200.0);
    // Flexion creases run across the finger; scars any way.
    const double angle = random.Chance(0.6) ? random.Uniform(-0.35, 0.35) : random.Uniform(0.0, pi);
    const double half = random.Uniform(30.0, 130.0);
    const double width = random.Uniform(1.0, 2.6);
    if (i < shown) {
      creases.push_back({cx - half * std::cos(angle), cy - half * std::sin(angle), cx + half * std::cos(angle),
                         cy + half * std::sin(angle), width});
    }
  }
  return creases;
}

double CreaseCover(const std::vector<Crease>& creases, double x, double y) {
  double cover = 0.0;
  for (const Crease& c : creases) {
    const double d = c.Distance(x, y) - c.halfWidth;
    cover = std::max(cover, std::clamp(1.0 - d / kCreaseEdgePixels, 0.0, 1.0));
  }
  return cover;
}

}  // namespace

void RenderRealistic(ImpressionData& impression, Random& random) {
  const ImpressionParameters& par = impression.parameters;
  const ImpressionGeometry& g = impression.geometry;
  GreyImage& image = impression.image;
  const ValueNoise dryness(image.width, image.height, kDryCellPixels, random);
  const ValueNoise smudges(image.width, image.height, kWetSmudgeCellPixels, random);
  const ValueNoise pressure(image.width, image.height, kPressureCellPixels, random, false);
  const ValueNoise texture(image.width, image.height, kTextureCellPixels, random, false);
  const double shadeAngle = random.Uniform(0.0, 2.0 * pi);
  const double shadeX = std::cos(shadeAngle) / image.width, shadeY = std::sin(shadeAngle) / image.height;
  const std::vector<Crease> creases = FingerCreases(impression.finger, static_cast<int>(par.creases));
  const double light = std::max(-par.pressure, 0.0), heavy = std::max(par.pressure, 0.0);
  const double ridgeGrey = tuning::kRidgeGrey + kDryPaling * par.dryness - 15.0 * par.wetness +
                           kLightPaling * light - kHeavyDarkening * heavy;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const double shade = par.shading * 30.0 * ((x - image.width / 2.0) * shadeX + (y - image.height / 2.0) * shadeY);
      const double background =
          tuning::kBackgroundGrey - 0.3 * shade + par.texture * kTextureGreys * (texture.At(x, y) - 0.5);
      if (!impression.contact[image.index(x, y)]) {
        image.at(x, y) = ToPixel(background);
        continue;
      }
      const auto p = g.ToMaster(x, y);
      const double press = par.unevenness * kPressureSwing * (2.0 * pressure.At(x, y) - 1.0);
      // Light pressure thins ridges as dry skin does, heavy pressure widens them as wet skin does; the stronger
      // of each pair acts, so neither pair goes beyond its own bound.
      const double thinning = std::max(par.dryness * (kDryThinning + kDryBreaking * dryness.At(x, y)),
                                       light * (kLightThinning + kLightBreaking * dryness.At(x, y)));
      const double threshold = thinning - std::max(par.wetness * kWetThickening, heavy * kHeavyThickening) - press;
      double ink = SmoothStep(tuning::kRidgeEdgeSoftness, impression.finger.field.Sample(p.x, p.y) - threshold);
      if (par.wetness > 0.0) {
        const double smudge = std::clamp((smudges.At(x, y) - (1.0 - 0.6 * par.wetness)) * 4.0, 0.0, 0.9);
        ink = std::max(ink, smudge);
      }
      ink *= 1.0 - CreaseCover(creases, p.x, p.y);
      const double valley = tuning::kValleyGrey - shade - kWetValleyDarkening * par.wetness;
      const double grey = valley + (ridgeGrey - valley) * ink;
      image.at(x, y) = ToPixel(background + (grey - background) * ContactFade(impression, x, y, p));
    }
  }
  BlurAndAddNoise(image, par, random);
}

}  // namespace fpgen
