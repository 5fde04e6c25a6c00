#include "RidgeTrace.h"

#include <array>
#include <cstdint>

namespace sarn::engine {
namespace {

// The closed ring clockwise from north (y down), and the order in which a trace picks its next step.
constexpr EnginePoint kRing[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
constexpr EnginePoint kStepOrder[8] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

bool IsRidge(const ConstRowView& a, int x, int y) { return a.Contains(x, y) && a(x, y) == kSkeletonRidge; }

bool InsideTraceBounds(const ConstRowView& a, EnginePoint p) {
  return p.x >= 1 && p.y >= 1 && p.x <= a.width - 2 && p.y <= a.height - 2;
}

}  // namespace

int EngineCrossingNumber(const ConstRowView& a, int y, int x) {
  if (!IsRidge(a, x, y)) return -1;
  if (x >= 1 && y >= 1 && x <= a.width - 2 && y <= a.height - 2) {
    return InteriorCrossingNumber(a.rows[y - 1], a.rows[y], a.rows[y + 1], x);
  }
  int ring = 0;
  for (int k = 0; k < 8; ++k) {
    ring |= (IsRidge(a, x + kRing[k].x, y + kRing[k].y) ? 1 : 0) << k;
  }
  return ridge_detail::kRingChanges[ring];
}

EnginePoint NextRidgeStep(const ConstRowView& a, EnginePoint at) {
  if (InsideTraceBounds(a, at)) return InteriorNextRidgeStep(a, at);
  for (const EnginePoint& step : kStepOrder) {
    if (IsRidge(a, at.x + step.x, at.y + step.y)) return {at.x + step.x, at.y + step.y};
  }
  return at;
}

RidgeTrace TraceRidge(const RowView& a, EnginePoint start, int limit) {
  RidgeTrace trace;
  EnginePoint at = start;
  while (trace.steps() < limit && InsideTraceBounds(a, at)) {
    if (InteriorCrossingNumberAt(a, at) != 1) break;
    a(at.x, at.y) = kSkeletonBackground;
    trace.points.push_back(at);
    at = InteriorNextRidgeStep(a, at);
  }
  trace.reached = at;
  return trace;
}

void RestoreRidge(const RowView& a, const ScratchVector<EnginePoint>& points) {
  for (const EnginePoint& p : points) a(p.x, p.y) = kSkeletonRidge;
}

}  // namespace sarn::engine
