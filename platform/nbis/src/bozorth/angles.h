// Integer angle arithmetic of the matcher: degrees held as ints, direction of a short vector by table.
#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

// Degrees and radians, for the few places that work in floating point.
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Any int angle in degrees brought into 0..359.
inline int WrapDegrees360(int64_t degrees) {
  int64_t r = degrees % 360;
  return static_cast<int>(r < 0 ? r + 360 : r);
}

// An angle in degrees within -360..719 (a sum or difference of two in 0..359) brought into 0..359, without
// dividing.
inline int WrapNearDegrees360(int degrees) {
  // Masks rather than branches: the sign of a difference of two directions follows no pattern.
  degrees += 360 & -static_cast<int>(degrees < 0);
  return degrees - (360 & -static_cast<int>(degrees >= 360));
}

// Any int angle in degrees brought into (-180, 180].
inline int WrapDegrees180(int64_t degrees) {
  int r = WrapDegrees360(degrees);
  return r > 180 ? r - 360 : r;
}

// Absolute difference of two angles in degrees, 0..180.
inline int AngleDistance(int a, int b) {
  int d = WrapDegrees360(static_cast<int64_t>(a) - b);
  return d > 180 ? 360 - d : d;
}

// Difference of two angles already in 0..359, 0..180.
inline int NormalisedAngleDistance(int a, int b) {
  int d = a > b ? a - b : b - a;
  return d > 180 ? 360 - d : d;
}

// Tables of vector directions and lengths for vectors within the pair distance limit.
class VectorTables {
 public:
  // Direction of (dx, dy), each within +-kMaxPairDistancePx, in whole degrees 0..359, counter-clockwise from +x
  // in a frame whose y points up.
  int Direction(int dx, int dy) const { return direction_[(dy + kMaxPairDistancePx) * kSide + dx + kMaxPairDistancePx]; }
  // Length of a vector with squared length d2 (at most kMaxPairDistancePx squared), in sixteenths of a pixel.
  int Length(int d2) const { return length_[d2]; }

  static const VectorTables& Get();

 private:
  static constexpr int kSide = 2 * kMaxPairDistancePx + 1;
  VectorTables();
  std::vector<int16_t> direction_;
  std::vector<int16_t> length_;
};

}  // namespace sarn::nbis::bozorth
