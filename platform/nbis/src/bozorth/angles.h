// Integer angle arithmetic of the matcher: degrees held as ints, direction of a short vector by table.
#pragma once

#include <cstdint>

namespace sarn::nbis::bozorth {

// Any int angle in degrees brought into 0..359.
inline int WrapDegrees360(int64_t degrees) {
  int64_t r = degrees % 360;
  return static_cast<int>(r < 0 ? r + 360 : r);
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

// Direction of (dx, dy), each within +-kMaxPairDistancePx, in whole degrees 0..359, counter-clockwise from +x
// in a frame whose y points up.
int VectorDirection(int dx, int dy);

// Length of a vector with squared length d2 (at most kMaxPairDistancePx squared), in sixteenths of a pixel.
int VectorLength(int d2);

}  // namespace sarn::nbis::bozorth
