// Walking along the one-pixel skeleton: 0 is ridge, 255 background. Traced pixels are set to 255 while a trace
// runs and set back to 0 by the caller.
#pragma once


#include "../Allocation.h"
#include "RowView.h"
#include "engine/EngineGeometry.h"

namespace sarn::engine {

inline constexpr std::uint8_t kSkeletonRidge = 0;
inline constexpr std::uint8_t kSkeletonBackground = 255;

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
