// Closed-form phase fields: stripes, rings, a loop core and a delta.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fpgen/patterns.h"
#include "pattern_math.h"

namespace fpgen::patterns {

double PhaseField::OrientationDegrees(double x, double y) const {
  const Vector2 g = Gradient(x, y);
  return NormalizeDegrees(std::atan2(g.y, g.x) * kDegreesPerRadian + 90.0, 180.0);
}

double PhaseField::PeriodPixels(double x, double y) const {
  const Vector2 g = Gradient(x, y);
  const double length = std::hypot(g.x, g.y);
  return length > 0.0 ? 2.0 * std::numbers::pi / length : 0.0;
}

StripesField::StripesField(double orientationDegrees, double periodPixels, double phase)
    : normal_(Scale(UnitVector(orientationDegrees + 90.0), 2.0 * std::numbers::pi / periodPixels)), phase_(phase) {}

double StripesField::Phase(double x, double y) const { return normal_.x * x + normal_.y * y + phase_; }

Vector2 StripesField::Gradient(double, double) const { return normal_; }

RingsField::RingsField(double centreX, double centreY, double periodPixels, double phase)
    : cx_(centreX), cy_(centreY), scale_(2.0 * std::numbers::pi / periodPixels), phase_(phase) {}

double RingsField::Phase(double x, double y) const { return scale_ * std::hypot(x - cx_, y - cy_) + phase_; }

Vector2 RingsField::Gradient(double x, double y) const {
  const Vector2 d{x - cx_, y - cy_};
  const double r = std::hypot(d.x, d.y);
  if (r == 0.0) {
    return {scale_, 0.0};
  }
  return Scale(d, scale_ / r);
}

namespace {

// Distance from d to the ray from the origin along the unit vector `axis`, and its gradient.
struct Distance {
  double value;
  Vector2 gradient;
};

Distance DistanceToRay(Vector2 d, Vector2 axis) {
  const double along = Dot(d, axis);
  if (along > 0.0) {
    const double across = Cross(axis, d);
    const Vector2 side{-axis.y, axis.x};
    return {std::abs(across), Scale(side, across >= 0.0 ? 1.0 : -1.0)};
  }
  const double r = std::hypot(d.x, d.y);
  if (r == 0.0) {
    return {0.0, Vector2{-axis.x, -axis.y}};
  }
  return {r, Scale(d, 1.0 / r)};
}

}  // namespace

CoreField::CoreField(double coreX, double coreY, double periodPixels, double openingDegrees, double phase)
    : cx_(coreX), cy_(coreY), scale_(2.0 * std::numbers::pi / periodPixels), phase_(phase),
      axis_(UnitVector(openingDegrees)) {}

double CoreField::Phase(double x, double y) const {
  return scale_ * DistanceToRay({x - cx_, y - cy_}, axis_).value + phase_;
}

Vector2 CoreField::Gradient(double x, double y) const {
  return Scale(DistanceToRay({x - cx_, y - cy_}, axis_).gradient, scale_);
}

DeltaField::DeltaField(double deltaX, double deltaY, double periodPixels, double armDegrees, double phase)
    : cx_(deltaX), cy_(deltaY), scale_(2.0 * std::numbers::pi / periodPixels), phase_(phase),
      softness_(periodPixels * kDeltaSoftnessPerPeriod),
      arms_{UnitVector(armDegrees), UnitVector(armDegrees + 120.0), UnitVector(armDegrees + 240.0)} {}

namespace {

// Soft minimum of the distances to three arms: -s log(sum exp(-d_i / s)), with its gradient.
Distance SoftMinimum(const Distance (&d)[3], double softness) {
  const double least = std::min({d[0].value, d[1].value, d[2].value});
  double sum = 0.0;
  double weights[3];
  for (int i = 0; i < 3; ++i) {
    weights[i] = std::exp(-(d[i].value - least) / softness);
    sum += weights[i];
  }
  Vector2 gradient{};
  for (int i = 0; i < 3; ++i) {
    gradient.x += weights[i] / sum * d[i].gradient.x;
    gradient.y += weights[i] / sum * d[i].gradient.y;
  }
  return {least - softness * std::log(sum), gradient};
}

}  // namespace

double DeltaField::Phase(double x, double y) const {
  const Vector2 d{x - cx_, y - cy_};
  const Distance arms[3] = {DistanceToRay(d, arms_[0]), DistanceToRay(d, arms_[1]), DistanceToRay(d, arms_[2])};
  return scale_ * SoftMinimum(arms, softness_).value + phase_;
}

Vector2 DeltaField::Gradient(double x, double y) const {
  const Vector2 d{x - cx_, y - cy_};
  const Distance arms[3] = {DistanceToRay(d, arms_[0]), DistanceToRay(d, arms_[1]), DistanceToRay(d, arms_[2])};
  return Scale(SoftMinimum(arms, softness_).gradient, scale_);
}

}  // namespace fpgen::patterns
