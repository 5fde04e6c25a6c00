// Small vector and angle helpers shared by the pattern sources.
#pragma once

#include <cmath>
#include <numbers>

#include "fpgen/patterns.h"

namespace fpgen::patterns {

inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// How softly the delta blends its three arms, as a fraction of the ridge period.
inline constexpr double kDeltaSoftnessPerPeriod = 0.25;

inline Vector2 UnitVector(double degrees) {
  const double radians = degrees / kDegreesPerRadian;
  return {std::cos(radians), std::sin(radians)};
}
inline Vector2 Scale(Vector2 v, double factor) { return {v.x * factor, v.y * factor}; }
inline double Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The angle brought into [0, period).
inline double NormalizeDegrees(double degrees, double period) {
  double value = std::fmod(degrees, period);
  if (value < 0.0) {
    value += period;
  }
  return value >= period ? 0.0 : value;
}

// The angle brought into (-pi, pi].
inline double WrapRadians(double radians) {
  double value = std::remainder(radians, 2.0 * std::numbers::pi);
  return value <= -std::numbers::pi ? value + 2.0 * std::numbers::pi : value;
}

}  // namespace fpgen::patterns
