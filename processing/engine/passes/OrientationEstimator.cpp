#include "OrientationEstimator.h"

#include <algorithm>
#include <cstdlib>

namespace sarn::engine {
namespace {

constexpr std::int64_t kDiagonalWeightPercent = 71;
constexpr int kCodeSpan = 120;

struct DirectionPair {
  int code;     // code of the pair's middle
  int lower;    // index of L
  int upper;    // index of U
  int beyondLower;
  int beyondUpper;
};

// The pairs of neighbouring directions, tried in this order; a later pair wins only on a strictly smaller sum.
constexpr DirectionPair kPairs[] = {
    {45, 1, 2, 0, 3},
    {75, 2, 3, 1, 0},
    {105, 3, 0, 2, 1},
    {15, 0, 1, 3, 2},
};

std::int64_t Difference(int a, int b, bool squared) {
  const std::int64_t d = a - b;
  return squared ? d * d : std::llabs(d);
}

}  // namespace

DirectionSums WeightDirectionSums(const DirectionSums& s, bool squared, std::int64_t count) {
  if (count <= 0) count = 1;
  if (squared) return {s[0] / count, s[1] / (2 * count), s[2] / count, s[3] / (2 * count)};
  return {s[0] / count, s[1] * kDiagonalWeightPercent / (count * 100), s[2] / count,
          s[3] * kDiagonalWeightPercent / (count * 100)};
}

OrientationEstimate EstimateOrientation(const DirectionSums& d, std::int64_t flatThreshold) {
  const std::int64_t largest = *std::max_element(d.begin(), d.end());
  const DirectionPair* chosen = &kPairs[0];
  std::int64_t smallest = d[chosen->lower] + d[chosen->upper];
  for (const DirectionPair& pair : kPairs) {
    const std::int64_t sum = d[pair.lower] + d[pair.upper];
    if (sum < smallest) {
      smallest = sum;
      chosen = &pair;
    }
  }
  const std::int64_t l = d[chosen->lower];
  const std::int64_t u = d[chosen->upper];
  const std::int64_t bl = d[chosen->beyondLower];
  const std::int64_t bu = d[chosen->beyondUpper];

  OrientationEstimate estimate;
  const std::int64_t den = l + u + bl + bu - 4 * largest;
  if (den == 0) return estimate;

  const std::int64_t delta = ((u - l) + 3 * (bu - bl)) * 15 / den;
  estimate.code = static_cast<int>(chosen->code + delta);
  if (estimate.code == kCodeSpan) estimate.code = 0;

  const std::int64_t lo = u < l ? u : l;
  const std::int64_t hi = u < l ? bl : bu;
  const std::int64_t t = (hi - lo) * (15 - std::llabs(delta)) / 30;
  const std::int64_t loShrunk = lo < t ? 0 : lo - t;
  estimate.weakness = hi + t == 0 ? kNoOrientationWeakness : static_cast<int>(loShrunk * 255 / (hi + t));
  if (flatThreshold >= 0 && largest <= flatThreshold) estimate.weakness = kNoOrientationWeakness;
  return estimate;
}

DirectionSums PixelDirectionDifferences(const RowView& g, int x, int y, bool squared) {
  if (x < 1 || y < 1 || x > g.width - 2 || y > g.height - 2) return {0, 0, 0, 0};
  const int c = g(x, y);
  return {
      Difference(c, g(x - 1, y), squared) + Difference(c, g(x + 1, y), squared),
      Difference(c, g(x - 1, y - 1), squared) + Difference(c, g(x + 1, y + 1), squared),
      Difference(c, g(x, y - 1), squared) + Difference(c, g(x, y + 1), squared),
      Difference(c, g(x + 1, y - 1), squared) + Difference(c, g(x - 1, y + 1), squared),
  };
}

}  // namespace sarn::engine
