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

// For every ring of neighbours (bit k for kRing[k]), the number of places where a background neighbour is
// followed clockwise by a ridge one.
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

}  // namespace

int EngineCrossingNumber(const ConstRowView& a, int y, int x) {
  if (!IsRidge(a, x, y)) return -1;
  static constexpr std::array<std::uint8_t, 256> kChanges = RingChanges();
  const bool inside = x >= 1 && y >= 1 && x <= a.width - 2 && y <= a.height - 2;
  int ring = 0;
  for (int k = 0; k < 8; ++k) {
    const int nx = x + kRing[k].x;
    const int ny = y + kRing[k].y;
    const bool ridge = inside ? a.rows[ny][nx] == kSkeletonRidge : IsRidge(a, nx, ny);
    ring |= (ridge ? 1 : 0) << k;
  }
  return kChanges[ring];
}

EnginePoint NextRidgeStep(const ConstRowView& a, EnginePoint at) {
  for (const EnginePoint& step : kStepOrder) {
    if (IsRidge(a, at.x + step.x, at.y + step.y)) return {at.x + step.x, at.y + step.y};
  }
  return at;
}

RidgeTrace TraceRidge(const RowView& a, EnginePoint start, int limit) {
  RidgeTrace trace;
  EnginePoint at = start;
  while (trace.steps() < limit && InsideTraceBounds(a, at)) {
    if (EngineCrossingNumber(a, at.y, at.x) != 1) break;
    a(at.x, at.y) = kSkeletonBackground;
    trace.points.push_back(at);
    at = NextRidgeStep(a, at);
  }
  trace.reached = at;
  return trace;
}

void RestoreRidge(const RowView& a, const ScratchVector<EnginePoint>& points) {
  for (const EnginePoint& p : points) a(p.x, p.y) = kSkeletonRidge;
}

}  // namespace sarn::engine
