// Conversions between image-frame angles and the detector's direction codes.
//
// Image frame: x right, y down. A direction code counts steps clockwise from "up": over 360 degrees in 32 steps
// (minutiae; 8 = +x) and over 180 degrees in 16 steps (ridge flow; 4 = horizontal).
#pragma once

#include <cmath>

namespace sarn::nbis::detect {

inline constexpr double kPi = 3.14159265358979323846;

// Clockwise angle from up, radians in [0, 2 pi), of an image-frame vector.
inline double ClockwiseFromUp(double vx, double vy) {
  double a = std::atan2(vx, -vy);
  return a < 0 ? a + 2 * kPi : a;
}

// Code of a clockwise-from-up angle in `steps` steps over `span` radians.
inline int DirectionCode(double clockwiseFromUp, int steps, double span) {
  double step = span / steps;
  long code = std::lround(std::fmod(clockwiseFromUp, span) / step);
  return static_cast<int>(((code % steps) + steps) % steps);
}

// Unit image-frame vector of a clockwise-from-up angle.
inline void VectorOf(double clockwiseFromUp, double& vx, double& vy) {
  vx = std::sin(clockwiseFromUp);
  vy = -std::cos(clockwiseFromUp);
}

}  // namespace sarn::nbis::detect
