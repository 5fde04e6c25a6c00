#include "impression_parameters.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "fpgen/random.h"
#include "tuning.h"

namespace fpgen {
namespace {

struct Range {
  const char* option;
  double low, high;
};

constexpr Range kRanges[] = {
    {"--dx", -1000.0, 1000.0},  {"--dy", -1000.0, 1000.0},  {"--rotation", -180.0, 180.0},
    {"--distortion", 0.0, 2.0}, {"--pressure", -1.0, 1.0},  {"--contact", 0.2, 1.0},
    {"--shading", 0.0, 1.0},    {"--blur", 0.0, 5.0},        {"--noise", 0.0, 50.0},
    {"--plastic", 0.0, 30.0},   {"--dryness", 0.0, 1.0},     {"--wetness", 0.0, 1.0},
    {"--creases", 0.0, 8.0},    {"--unevenness", 0.0, 1.0},  {"--texture", 0.0, 1.0}};

const std::optional<double>* Values(const Variation& v, int index) {
  const std::optional<double>* fields[] = {&v.dx,      &v.dy,         &v.rotation, &v.distortion, &v.pressure,
                                           &v.contact, &v.shading,    &v.blur,     &v.noise,      &v.plastic,
                                           &v.dryness, &v.wetness,    &v.creases,  &v.unevenness, &v.texture};
  return fields[index];
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// From -below to above, mostly near 0: a finger is usually placed about centrally, sometimes far off.
double MostlySmall(Random& random, double below, double above) {
  const double s = random.Uniform(-1.0, 1.0);
  return (s < 0.0 ? below : above) * s * std::pow(std::abs(s), tuning::kRealisticShiftSkew - 1.0);
}

// The realistic family: every impression drawn alike, in a fixed order.
ImpressionParameters DrawRealistic(const ImpressionRequest& request, Random& random) {
  namespace t = tuning;
  ImpressionParameters p;
  p.realistic = true;
  p.dx = MostlySmall(random, t::kRealisticShiftShare, t::kRealisticShiftShare) * request.width;
  p.dy = MostlySmall(random, t::kRealisticShiftUpShare, t::kRealisticShiftDownShare) * request.height;
  p.rotation = random.Uniform(-t::kRealisticRotationDegrees, t::kRealisticRotationDegrees);
  p.distortion = random.Uniform(0.2, 1.0);
  p.plastic = random.Uniform(t::kRealisticPlasticLowPixels, t::kRealisticPlasticHighPixels);
  p.plasticDirection = random.Uniform(0.0, 360.0);
  p.plasticTurn = random.Uniform(-t::kRealisticPlasticTurnDegrees, t::kRealisticPlasticTurnDegrees);
  p.contact = random.Uniform(t::kRealisticContactLow, 1.0);
  p.contactAspect = random.Uniform(1.0 - t::kRealisticContactAspectSwing, 1.0 + t::kRealisticContactAspectSwing);
  p.contactCentreX = random.Uniform(-t::kRealisticContactOffsetShare, t::kRealisticContactOffsetShare) * request.width;
  p.contactCentreY = random.Uniform(-t::kRealisticContactOffsetShare, t::kRealisticContactOffsetShare) * request.height;
  // Skin is dry, wet or in between; the third of each kind is strongly so.
  const double skin = random.Uniform();
  const double strength = random.Uniform(0.2, 1.0);
  p.dryness = skin < t::kRealisticDryShare ? strength : 0.0;
  p.wetness = skin > 1.0 - t::kRealisticWetShare ? strength : 0.0;
  p.pressure = random.Uniform(-t::kRealisticPressureRange, t::kRealisticPressureRange);
  p.creases = random.Chance(t::kRealisticCreaseChance) ? static_cast<double>(random.UniformInt(1, 5)) : 0.0;
  p.unevenness = random.Uniform(0.0, 1.0);
  p.shading = random.Uniform(0.0, 0.8);
  p.blur = random.Uniform(0.5, 1.3);
  p.noise = random.Uniform(t::kRealisticNoiseLow, t::kRealisticNoiseHigh);
  p.texture = random.Uniform(0.2, 1.0);
  return p;
}

void ApplyGiven(const Variation& v, ImpressionParameters& p) {
  p.dx = v.dx.value_or(p.dx);
  p.dy = v.dy.value_or(p.dy);
  p.rotation = v.rotation.value_or(p.rotation);
  p.distortion = v.distortion.value_or(p.distortion);
  p.pressure = v.pressure.value_or(p.pressure);
  p.contact = v.contact.value_or(p.contact);
  p.shading = v.shading.value_or(p.shading);
  p.blur = v.blur.value_or(p.blur);
  p.noise = v.noise.value_or(p.noise);
  p.plastic = v.plastic.value_or(p.plastic);
  p.dryness = v.dryness.value_or(p.dryness);
  p.wetness = v.wetness.value_or(p.wetness);
  p.creases = v.creases.value_or(p.creases);
  p.unevenness = v.unevenness.value_or(p.unevenness);
  p.texture = v.texture.value_or(p.texture);
  p.clean = v.clean;
}

}  // namespace

std::optional<Error> CheckRequest(const ImpressionRequest& request) {
  if (request.impression < 0) {
    return Error{"--impression", "must not be negative"};
  }
  if (request.width < kMinImageSide || request.width > kMaxImageSide) {
    return Error{"--width", "must be " + std::to_string(kMinImageSide) + " to " + std::to_string(kMaxImageSide)};
  }
  if (request.height < kMinImageSide || request.height > kMaxImageSide) {
    return Error{"--height", "must be " + std::to_string(kMinImageSide) + " to " + std::to_string(kMaxImageSide)};
  }
  for (int i = 0; i < static_cast<int>(std::size(kRanges)); ++i) {
    const auto& value = *Values(request.variation, i);
    if (value && !(*value >= kRanges[i].low && *value <= kRanges[i].high)) {
      return Error{kRanges[i].option, "must be " + Number(kRanges[i].low) + " to " + Number(kRanges[i].high)};
    }
  }
  return std::nullopt;
}

ImpressionParameters DrawParameters(const ImpressionRequest& request, Random& random) {
  if (request.variation.realistic) {
    ImpressionParameters p = DrawRealistic(request, random);
    ApplyGiven(request.variation, p);
    return p;
  }
  ImpressionParameters p;
  const bool first = request.impression == 0;
  // Every draw happens for every impression, so the stream's use never depends on the impression number.
  const double dx = random.Uniform(-tuning::kShiftRangePixels, tuning::kShiftRangePixels);
  const double dy = random.Uniform(-tuning::kShiftRangePixels, tuning::kShiftRangePixels);
  const double rotation = random.Uniform(-tuning::kRotationRangeDegrees, tuning::kRotationRangeDegrees);
  const double distortion = random.Uniform(0.2, 1.0);
  const double pressure = random.Uniform(-0.6, 0.6);
  const bool partial = random.Chance(tuning::kPartialContactChance);
  const double contact = random.Uniform(0.55, 0.8);
  const double centreX = random.Uniform(-0.12, 0.12) * request.width;
  const double centreY = random.Uniform(-0.12, 0.12) * request.height;
  const double shading = random.Uniform(0.0, 0.7);
  const double blur = random.Uniform(0.4, 1.1);
  const double noise = random.Uniform(2.0, 8.0);
  if (first) {
    p = {0.0, 0.0, 0.0, 0.3, 0.0, 1.0, 0.2, 0.6, 3.0, 0.0, 0.0, false};
  } else {
    p = {dx, dy, rotation, distortion, pressure, partial ? contact : 1.0, shading, blur, noise,
         partial ? centreX : 0.0, partial ? centreY : 0.0, false};
  }
  ApplyGiven(request.variation, p);
  return p;
}

}  // namespace fpgen
