#include "utility_classes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

namespace sarn::nfiqtrain {

UtilityBounds BoundsForShares(std::vector<double> utilities, const std::array<double, 5>& shares) {
  UtilityBounds bounds{};
  if (utilities.empty()) return bounds;
  std::sort(utilities.begin(), utilities.end(), std::greater<double>());
  const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
  double cumulative = 0;
  for (int k = 0; k < 4; ++k) {
    cumulative += shares[k] / total;
    // The class takes the best `cumulative` of the set: its bound is the worst utility inside.
    size_t inside = std::clamp<size_t>(size_t(cumulative * utilities.size() + 0.5), 1, utilities.size());
    bounds[k] = utilities[inside - 1];
    // Equal utilities share a class: a run of them across the quantile goes to the worse class as a whole (the
    // impressions that match nothing at all are such a run).
    if (inside < utilities.size() && utilities[inside] == bounds[k])
      bounds[k] = std::nextafter(bounds[k], std::numeric_limits<double>::infinity());
  }
  return bounds;
}

int UtilityClass(double utility, const UtilityBounds& bounds) {
  for (int k = 0; k < 4; ++k)
    if (utility >= bounds[k]) return k + 1;
  return 5;
}

std::array<double, 4> LatentBoundsForShares(std::vector<double> latents, const std::array<double, 5>& shares,
                                            const std::array<double, 4>& fitted) {
  std::array<double, 4> bounds = BoundsForShares(std::move(latents), shares);
  for (int k = 0; k < 4; ++k)
    if (bounds[k] <= std::numeric_limits<double>::lowest())
      bounds[k] = k ? std::min(fitted[k], bounds[k - 1]) : fitted[k];
  return bounds;
}

}  // namespace sarn::nfiqtrain
