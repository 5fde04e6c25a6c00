// The outline (convex hull) of a set of points in the plane and whether a point lies inside it.
#pragma once

#include <span>
#include <vector>

#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

struct PlanePoint {
  double x = 0;
  double y = 0;
};

inline PlanePoint PlaneOf(const MatcherPoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The hull's corners, counter-clockwise; fewer than three when the points lie on one line or are fewer than three.
std::vector<PlanePoint> ConvexOutline(std::vector<PlanePoint> points);

// Whether the point lies inside the outline or on its border; nothing lies inside an outline of fewer than three
// corners.
bool InsideConvexOutline(std::span<const PlanePoint> outline, const PlanePoint& point);

}  // namespace sarn::nbis::bozorth
