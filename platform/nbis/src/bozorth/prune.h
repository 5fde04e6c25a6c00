// The loader's pruning rule: the best points by quality, in x, y, theta order.
#pragma once

#include <vector>

namespace sarn::nbis::bozorth {

struct QualityPoint {
  int x = 0;
  int y = 0;
  int theta = 0;
  int quality = 0;
};

// Keeps the min(keep, points) points of highest quality (ties in input order), sorted by x, then y, then theta,
// theta brought into (-180, 180].
std::vector<QualityPoint> PrunePoints(std::vector<QualityPoint> points, int keep);

}  // namespace sarn::nbis::bozorth
