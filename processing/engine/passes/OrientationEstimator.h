// The four-direction orientation estimator: from difference sums along 0, 45, 90 and 135 degrees it gives an
// OrientationCode (0..119, 127 flat) and how weakly that orientation is defined (0 clear .. 255 none).
#pragma once

#include <array>
#include <cstdint>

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

// The four differences of pixel (x, y) of g; pixels on the image border contribute nothing.
DirectionSums PixelDirectionDifferences(const RowView& g, int x, int y, bool squared);

}  // namespace sarn::engine
