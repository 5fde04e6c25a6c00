// Detected minutiae against the generator's truth, by distance, as the accuracy tests count them: a truth
// minutia is found when a detected one lies within the radius, a detected one is true when a truth minutia does.
#pragma once

#include <cmath>
#include <span>

#include "fpgen/truth.h"

namespace fpgen {

struct PointXY {
  double x = 0;
  double y = 0;
};

// The truth minutia nearest (x, y) within `radius` pixels (the first of equally near ones), or nullptr.
inline const TruthMinutia* NearestTruth(std::span<const TruthMinutia> truth, double x, double y, double radius) {
  const TruthMinutia* nearest = nullptr;
  double nearestDistance = radius;
  for (const TruthMinutia& t : truth) {
    const double d = std::hypot(x - t.x, y - t.y);
    if (d <= nearestDistance && (!nearest || d < nearestDistance)) nearest = &t, nearestDistance = d;
  }
  return nearest;
}

// Whether a truth minutia lies within `radius` pixels of (x, y).
inline bool NearTruth(std::span<const TruthMinutia> truth, double x, double y, double radius) {
  return NearestTruth(truth, x, y, radius) != nullptr;
}

// The index of the detected point nearest `t` within `radius` pixels (the first of equally near ones) among
// `count` points, `pointAt(i)` giving the i-th as a PointXY; -1 when none lies so close.
template <typename PointAt>
int NearestDetected(int count, PointAt pointAt, const TruthMinutia& t, double radius) {
  int nearest = -1;
  double nearestDistance = radius;
  for (int i = 0; i < count; ++i) {
    const PointXY p = pointAt(i);
    const double d = std::hypot(p.x - t.x, p.y - t.y);
    if (d <= nearestDistance && (nearest < 0 || d < nearestDistance)) nearest = i, nearestDistance = d;
  }
  return nearest;
}

}  // namespace fpgen
