#include "bozorth/outline.h"

#include <algorithm>

namespace sarn::nbis::bozorth {
namespace {

double Cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

std::vector<PlanePoint> ConvexOutline(std::vector<PlanePoint> points) {
  if (points.size() < 3) return {};
  std::sort(points.begin(), points.end(),
            [](const PlanePoint& a, const PlanePoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // Monotone chain: the lower hull left to right, then the upper hull right to left.
  std::vector<PlanePoint> hull(2 * points.size());
  size_t k = 0;
  for (const PlanePoint& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) hull.clear();
  return hull;
}

bool InsideConvexOutline(std::span<const PlanePoint> outline, const PlanePoint& point) {
  if (outline.size() < 3) return false;
  for (size_t e = 0; e < outline.size(); ++e)
    if (Cross(outline[e], outline[(e + 1) % outline.size()], point) < 0) return false;
  return true;
}

}  // namespace sarn::nbis::bozorth
