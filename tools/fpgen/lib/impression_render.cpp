#include "impression_render.h"

#include <algorithm>
#include <cmath>

#include "fpgen/random.h"
#include "realistic_render.h"
#include "tuning.h"
#include "value_noise.h"

namespace fpgen {
namespace {

// Dry skin breaks ridges in spots about this far apart.
constexpr double kDryCellPixels = 7.0;
constexpr double kDryThresholdShift = 1.1;  // field units at pressure -1
constexpr double kWetThresholdShift = 0.55;  // field units at pressure 1


void RenderClean(ImpressionData& impression) {
  const ImpressionGeometry& g = impression.geometry;
  GreyImage& image = impression.image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!impression.contact[image.index(x, y)]) {
        continue;
      }
      const auto p = g.ToMaster(x, y);
      image.at(x, y) = impression.finger.field.Sample(p.x, p.y) > 0.0f ? 0 : 255;
    }
  }
}

void RenderInked(ImpressionData& impression, Random& random) {
  const ImpressionParameters& par = impression.parameters;
  const ImpressionGeometry& g = impression.geometry;
  GreyImage& image = impression.image;
  const ValueNoise dryness(image.width, image.height, kDryCellPixels, random);
  const double shadeAngle = random.Uniform(0.0, 6.283185307179586);
  const double shadeX = std::cos(shadeAngle) / image.width, shadeY = std::sin(shadeAngle) / image.height;
  const double baseShift = par.pressure < 0 ? 0.0 : -kWetThresholdShift * par.pressure;
  const double dryShift = par.pressure < 0 ? -par.pressure * kDryThresholdShift : 0.0;
  const double ridgeGrey = tuning::kRidgeGrey - 20.0 * std::max(par.pressure, 0.0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const double shade = par.shading * 30.0 * ((x - image.width / 2.0) * shadeX + (y - image.height / 2.0) * shadeY);
      const double background = tuning::kBackgroundGrey - 0.3 * shade;
      if (!impression.contact[image.index(x, y)]) {
        image.at(x, y) = ToPixel(background);
        continue;
      }
      const auto p = g.ToMaster(x, y);
      const double threshold = baseShift + dryShift * dryness.At(x, y) * 2.0;
      const double ink = SmoothStep(tuning::kRidgeEdgeSoftness, impression.finger.field.Sample(p.x, p.y) - threshold);
      const double valley = tuning::kValleyGrey - shade;
      const double grey = valley + (ridgeGrey - valley) * ink;
      image.at(x, y) = ToPixel(background + (grey - background) * ContactFade(impression, x, y, p));
    }
  }
  BlurAndAddNoise(image, par, random);
}

}  // namespace

double ContactFade(const ImpressionData& impression, int x, int y, patterns::Vector2 p) {
  const ImpressionGeometry& g = impression.geometry;
  const FingerModel& model = impression.finger.model;
  const double rim = std::min((1.0 - g.ContactLevel(x, y)) * g.contactHalfWidth(),
                              (1.0 - model.OutlineLevel(p.x, p.y)) * model.halfWidth);
  return std::clamp(rim / tuning::kContactFadePixels, 0.0, 1.0);
}

void BlurAndAddNoise(GreyImage& image, const ImpressionParameters& parameters, Random& random) {
  if (parameters.blur > 0.0) {
    image = patterns::Blur(image, parameters.blur);
  }
  if (parameters.noise > 0.0) {
    image = patterns::AddNoise(image, parameters.noise, random.Next());
  }
}

void RenderImpression(ImpressionData& impression, Random& random) {
  const ImpressionGeometry& g = impression.geometry;
  impression.image = MakeGreyImage(g.width(), g.height(), 255);
  impression.contact.assign(impression.image.pixels.size(), 0);
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      impression.contact[impression.image.index(x, y)] = g.InContact(x, y) ? 1 : 0;
    }
  }
  // Draw the appearance stream for every impression, clean or not, so that its use is the same.
  Random appearance(random.Next());
  if (impression.parameters.clean) {
    RenderClean(impression);
  } else if (impression.parameters.realistic) {
    RenderRealistic(impression, appearance);
  } else {
    RenderInked(impression, appearance);
  }
}

}  // namespace fpgen
