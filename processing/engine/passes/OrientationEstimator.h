// The four-direction orientation estimator: from difference sums along 0, 45, 90 and 135 degrees it gives an
// OrientationCode (0..119, 127 flat) and how weakly that orientation is defined (0 clear .. 255 none).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "RowView.h"

namespace sarn::engine {

inline constexpr int kFlatCode = 127;
inline constexpr int kBackgroundBlock = 255;
inline constexpr int kNoOrientationWeakness = 255;

struct OrientationEstimate {
  int code = kFlatCode;
  int weakness = kNoOrientationWeakness;
};

// Difference sums of one pixel (or added over a window): index k is the direction k x 45 degrees.
using DirectionSums = std::array<std::int64_t, 4>;

// The weighted sums D0..D3 for sums S0..S3 over `count` windows: D1 and D3 carry the diagonal weight
// (71/100 for absolute differences, 1/2 for squared ones).
DirectionSums WeightDirectionSums(const DirectionSums& sums, bool squared, std::int64_t count = 1);

// The estimate from weighted sums. A flat threshold (negative: none) forces weakness 255 when the largest
// weighted sum does not exceed it; the code stays.
OrientationEstimate EstimateOrientation(const DirectionSums& weighted, std::int64_t flatThreshold = -1);

// The code alone of EstimateOrientation (its weakness left at 255), for passes that use nothing else.
OrientationEstimate EstimateOrientationCode(const DirectionSums& weighted);

// The four differences of pixel (x, y) of g; pixels on the image border contribute nothing.
DirectionSums PixelDirectionDifferences(const ConstRowView& g, int x, int y, bool squared);

// PixelDirectionDifferences of every pixel of row y, pixel x at values[4x .. 4x + 3].
template <typename Sum>
void RowDirectionDifferences(const ConstRowView& g, int y, bool squared, Sum* values);

// The largest value RowDirectionDifferences gives.
inline constexpr std::int64_t MaxDirectionDifference(bool squared) { return squared ? 2 * 255 * 255 : 2 * 255; }

// The definitions sit here so that the per-pixel loops of the windowed passes inline them.
namespace estimator_detail {

inline constexpr std::int64_t kDiagonalWeightPercent = 71;
inline constexpr int kCodeSpan = 120;

struct DirectionPair {
  int code;     // code of the pair's middle
  int lower;    // index of L
  int upper;    // index of U
  int beyondLower;
  int beyondUpper;
};

// The pairs of neighbouring directions, tried in this order; a later pair wins only on a strictly smaller sum.
inline constexpr DirectionPair kPairs[] = {
    {45, 1, 2, 0, 3},
    {75, 2, 3, 1, 0},
    {105, 3, 0, 2, 1},
    {15, 0, 1, 3, 2},
};

inline std::int64_t Difference(int a, int b, bool squared) {
  const std::int64_t d = a - b;
  return squared ? d * d : std::llabs(d);
}

// The differences of the pixels of a row strictly inside the image, read through the rows above and below.
template <bool kSquared, typename Sum>
void InteriorRowDifferences(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, int width,
                            Sum* values) {
  // A byte difference, squared or not, fits an int (at most 255^2).
  auto diff = [](int a, int b) {
    const int d = a - b;
    return kSquared ? d * d : (d < 0 ? -d : d);
  };
  for (int x = 1; x < width - 1; ++x) {
    const int c = mid[x];
    Sum* v = values + static_cast<std::size_t>(x) * 4;
    v[0] = diff(c, mid[x - 1]) + diff(c, mid[x + 1]);
    v[1] = diff(c, up[x - 1]) + diff(c, down[x + 1]);
    v[2] = diff(c, up[x]) + diff(c, down[x]);
    v[3] = diff(c, up[x + 1]) + diff(c, down[x - 1]);
  }
}

// Truncating division. The estimator's operands nearly always fit in 32 bits (absolute differences over a
// radius-12 window stay below 2^19), and there the 32-bit division gives the same quotient in fewer cycles;
// anything wider takes the 64-bit one. A divisor of -1 stays wide, as INT32_MIN / -1 would overflow.
inline std::int64_t Quotient(std::int64_t n, std::int64_t d) {
  if (n == static_cast<std::int32_t>(n) && d == static_cast<std::int32_t>(d) && d != -1) {
    return static_cast<std::int32_t>(n) / static_cast<std::int32_t>(d);
  }
  return n / d;
}

}  // namespace estimator_detail


inline DirectionSums WeightDirectionSums(const DirectionSums& s, bool squared, std::int64_t count) {
  using namespace estimator_detail;
  if (count <= 0) count = 1;
  if (squared) return {s[0] / count, s[1] / (2 * count), s[2] / count, s[3] / (2 * count)};
  return {s[0] / count, s[1] * kDiagonalWeightPercent / (count * 100), s[2] / count,
          s[3] * kDiagonalWeightPercent / (count * 100)};
}

namespace estimator_detail {

template <bool kWithWeakness>
OrientationEstimate Estimate(const DirectionSums& d, std::int64_t flatThreshold) {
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

  const std::int64_t delta = Quotient(((u - l) + 3 * (bu - bl)) * 15, den);
  estimate.code = static_cast<int>(chosen->code + delta);
  if (estimate.code == kCodeSpan) estimate.code = 0;
  if constexpr (!kWithWeakness) return estimate;

  const std::int64_t lo = u < l ? u : l;
  const std::int64_t hi = u < l ? bl : bu;
  const std::int64_t t = (hi - lo) * (15 - std::llabs(delta)) / 30;
  const std::int64_t loShrunk = lo < t ? 0 : lo - t;
  estimate.weakness = hi + t == 0 ? kNoOrientationWeakness : static_cast<int>(Quotient(loShrunk * 255, hi + t));
  if (flatThreshold >= 0 && largest <= flatThreshold) estimate.weakness = kNoOrientationWeakness;
  return estimate;
}

}  // namespace estimator_detail

inline OrientationEstimate EstimateOrientation(const DirectionSums& d, std::int64_t flatThreshold) {
  return estimator_detail::Estimate<true>(d, flatThreshold);
}

inline OrientationEstimate EstimateOrientationCode(const DirectionSums& d) {
  return estimator_detail::Estimate<false>(d, -1);
}

inline DirectionSums PixelDirectionDifferences(const ConstRowView& g, int x, int y, bool squared) {
  using namespace estimator_detail;
  if (x < 1 || y < 1 || x > g.width - 2 || y > g.height - 2) return {0, 0, 0, 0};
  const int c = g(x, y);
  return {
      Difference(c, g(x - 1, y), squared) + Difference(c, g(x + 1, y), squared),
      Difference(c, g(x - 1, y - 1), squared) + Difference(c, g(x + 1, y + 1), squared),
      Difference(c, g(x, y - 1), squared) + Difference(c, g(x, y + 1), squared),
      Difference(c, g(x + 1, y - 1), squared) + Difference(c, g(x - 1, y + 1), squared),
  };
}

template <typename Sum>
void RowDirectionDifferences(const ConstRowView& g, int y, bool squared, Sum* values) {
  const std::size_t count = static_cast<std::size_t>(g.width) * 4;
  if (y < 1 || y > g.height - 2 || g.width < 3) {
    std::fill(values, values + count, 0);
    return;
  }
  std::fill(values, values + 4, 0);
  std::fill(values + count - 4, values + count, 0);
  const std::uint8_t* up = g.rows[y - 1];
  const std::uint8_t* mid = g.rows[y];
  const std::uint8_t* down = g.rows[y + 1];
  if (squared) {
    estimator_detail::InteriorRowDifferences<true, Sum>(up, mid, down, g.width, values);
  } else {
    estimator_detail::InteriorRowDifferences<false, Sum>(up, mid, down, g.width, values);
  }
}

}  // namespace sarn::engine
