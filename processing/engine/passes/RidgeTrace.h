// Walking along the one-pixel skeleton: 0 is ridge, 255 background. Traced pixels are set to 255 while a trace
// runs and set back to 0 by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "../Allocation.h"
#include "RowView.h"
#include "engine/EngineGeometry.h"

namespace sarn::engine {

inline constexpr std::uint8_t kSkeletonRidge = 0;
inline constexpr std::uint8_t kSkeletonBackground = 255;

namespace ridge_detail {

// For every ring of neighbours (bit k for the k-th neighbour clockwise from north), the number of places where a
// background neighbour is followed clockwise by a ridge one.
constexpr std::array<std::uint8_t, 256> RingChanges() {
  std::array<std::uint8_t, 256> changes{};
  for (int ring = 0; ring < 256; ++ring) {
    int count = 0;
    for (int k = 0; k < 8; ++k) {
      if (((ring >> k) & 1) == 0 && ((ring >> ((k + 1) % 8)) & 1) == 1) ++count;
    }
    changes[ring] = static_cast<std::uint8_t>(count);
  }
  return changes;
}
inline constexpr std::array<std::uint8_t, 256> kRingChanges = RingChanges();

inline int RidgeBit(std::uint8_t v, int k) { return (v == kSkeletonRidge ? 1 : 0) << k; }

}  // namespace ridge_detail

// The crossing number of a ridge pixel at column x whose neighbours all lie in the image, from its row and the
// rows above and below: what EngineCrossingNumber gives there, without a call or a bounds check.
inline int InteriorCrossingNumber(const std::uint8_t* above, const std::uint8_t* here, const std::uint8_t* below,
                                  int x) {
  using ridge_detail::RidgeBit;
  const int ring = RidgeBit(above[x], 0) | RidgeBit(above[x + 1], 1) | RidgeBit(here[x + 1], 2) |
                   RidgeBit(below[x + 1], 3) | RidgeBit(below[x], 4) | RidgeBit(below[x - 1], 5) |
                   RidgeBit(here[x - 1], 6) | RidgeBit(above[x - 1], 7);
  return ridge_detail::kRingChanges[ring];
}

// The first column in [x, end) where the row is ridge, or `end`; reads the row as it is now.
inline int NextRidgeInRow(const std::uint8_t* row, int x, int end) {
  if (x >= end) return end;
  const void* found = std::memchr(row + x, kSkeletonRidge, static_cast<std::size_t>(end - x));
  return found == nullptr ? end : static_cast<int>(static_cast<const std::uint8_t*>(found) - row);
}

// EngineCrossingNumber of a pixel whose neighbours all lie in the image: -1 off the ridge.
inline int InteriorCrossingNumberAt(const ConstRowView& a, EnginePoint p) {
  if (a.rows[p.y][p.x] != kSkeletonRidge) return -1;
  return InteriorCrossingNumber(a.rows[p.y - 1], a.rows[p.y], a.rows[p.y + 1], p.x);
}

// NextRidgeStep from a pixel whose neighbours all lie in the image, without bounds checks.
inline EnginePoint InteriorNextRidgeStep(const ConstRowView& a, EnginePoint at) {
  const std::uint8_t* above = a.rows[at.y - 1];
  const std::uint8_t* here = a.rows[at.y];
  const std::uint8_t* below = a.rows[at.y + 1];
  const int x = at.x;
  if (above[x] == kSkeletonRidge) return {x, at.y - 1};
  if (here[x + 1] == kSkeletonRidge) return {x + 1, at.y};
  if (below[x] == kSkeletonRidge) return {x, at.y + 1};
  if (here[x - 1] == kSkeletonRidge) return {x - 1, at.y};
  if (above[x + 1] == kSkeletonRidge) return {x + 1, at.y - 1};
  if (below[x + 1] == kSkeletonRidge) return {x + 1, at.y + 1};
  if (below[x - 1] == kSkeletonRidge) return {x - 1, at.y + 1};
  if (above[x - 1] == kSkeletonRidge) return {x - 1, at.y - 1};
  return at;
}

// EngineCrossingNumber: -1 when (x, y) is not ridge; else the number of background-to-ridge changes around its
// closed neighbour ring (1 ending, 2 ridge, 3 bifurcation). Neighbours outside the image count as background.
int EngineCrossingNumber(const ConstRowView& a, int y, int x);

// The first ridge neighbour in the step order N, E, S, W, NE, SE, SW, NW; the point itself when there is none.
EnginePoint NextRidgeStep(const ConstRowView& a, EnginePoint at);

struct RidgeTrace {
  ScratchVector<EnginePoint> points;  // the traced pixels, now 255
  EnginePoint reached{};            // where the trace stopped
  int steps() const { return static_cast<int>(points.size()); }
};

// Follows the ridge from `start` for at most `limit` steps while the crossing number is 1 and the point lies
// inside 1..w-2 x 1..h-2.
RidgeTrace TraceRidge(const RowView& a, EnginePoint start, int limit);

// Sets the pixels back to ridge.
void RestoreRidge(const RowView& a, const ScratchVector<EnginePoint>& points);

}  // namespace sarn::engine
