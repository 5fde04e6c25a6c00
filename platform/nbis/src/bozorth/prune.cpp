#include "bozorth/prune.h"

#include <algorithm>

#include "bozorth/angles.h"

namespace sarn::nbis::bozorth {

std::vector<QualityPoint> PrunePoints(std::vector<QualityPoint> points, int keep) {
  std::stable_sort(points.begin(), points.end(),
                   [](const QualityPoint& a, const QualityPoint& b) { return a.quality > b.quality; });
  if (keep < 0) keep = 0;
  if (static_cast<size_t>(keep) < points.size()) points.resize(static_cast<size_t>(keep));
  for (QualityPoint& p : points) p.theta = WrapDegrees180(p.theta);
  std::stable_sort(points.begin(), points.end(), [](const QualityPoint& a, const QualityPoint& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.theta < b.theta;
  });
  return points;
}

}  // namespace sarn::nbis::bozorth
