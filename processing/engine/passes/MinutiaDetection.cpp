#include "MinutiaDetection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "../Allocation.h"
#include "OrientationEstimator.h"
#include "RidgeTrace.h"
#include "RowBandLoop.h"
#include "engine/EngineGeometry.h"

namespace sarn::engine {
namespace {

constexpr int kEndingTraceSteps = 20;
constexpr int kBranchTraceSteps = 20;
constexpr int kBranchFreeSteps = 3;  // a branch trace ignores crossing numbers for its first steps
constexpr int kShortestBranch = 10;
constexpr int kDisturbanceRadius = 10;
constexpr int kHalfTurn = 120;
constexpr int kFullTurn = 240;

int FoldDirectionDifference(int d) { return d > kHalfTurn ? kFullTurn - d : d; }

// The two sides of a junction that a branch trace closes off for its first step: W and E after a vertical
// move, N and S after a horizontal one. Their values come back after the second step.
class ClosedSides {
 public:
  void Close(const RowView& a, EnginePoint junction, EnginePoint from, EnginePoint to) {
    if (to.x == from.x && to.y != from.y) {
      sides_ = {EnginePoint{junction.x - 1, junction.y}, EnginePoint{junction.x + 1, junction.y}};
    } else if (to.y == from.y && to.x != from.x) {
      sides_ = {EnginePoint{junction.x, junction.y - 1}, EnginePoint{junction.x, junction.y + 1}};
    } else {
      return;
    }
    for (int i = 0; i < 2; ++i) {
      saved_[i] = a(sides_[i].x, sides_[i].y);
      a(sides_[i].x, sides_[i].y) = kSkeletonBackground;
    }
    closed_ = true;
  }
  void Reopen(const RowView& a) {
    if (!closed_) return;
    for (int i = 0; i < 2; ++i) a(sides_[i].x, sides_[i].y) = saved_[i];
    closed_ = false;
  }

 private:
  std::array<EnginePoint, 2> sides_{};
  std::array<std::uint8_t, 2> saved_{};
  bool closed_ = false;
};

// One branch of a junction: up to 20 steps; the first steps run whatever the crossing number.
RidgeTrace TraceBranch(const RowView& a, EnginePoint junction) {
  ClosedSides sides;
  RidgeTrace trace;
  EnginePoint at = junction;
  while (trace.steps() < kBranchTraceSteps && at.x >= 1 && at.y >= 1 && at.x <= a.width - 2 &&
         at.y <= a.height - 2) {
    const int step = trace.steps();
    if (step >= kBranchFreeSteps && InteriorCrossingNumberAt(a, at) != 1) break;
    a(at.x, at.y) = kSkeletonBackground;
    trace.points.push_back(at);
    const EnginePoint next = InteriorNextRidgeStep(a, at);
    if (step == 0) sides.Close(a, junction, at, next);
    if (step == 1) sides.Reopen(a);
    at = next;
  }
  sides.Reopen(a);
  trace.reached = at;
  return trace;
}

int ForkDirection(const std::array<int, 3>& d) {
  const int diff01 = FoldDirectionDifference(std::abs(d[0] - d[1]));
  const int diff12 = FoldDirectionDifference(std::abs(d[1] - d[2]));
  const int diff02 = FoldDirectionDifference(std::abs(d[0] - d[2]));
  const int largest = std::max({diff01, diff12, diff02});
  const int smallest = std::min({diff01, diff12, diff02});
  if (smallest == 0 || largest < 60) return kRemovedUnusableRidge;
  // The closest pair, in the order 1-2, 0-1, 0-2, the earliest winning ties.
  int a = d[1], b = d[2], closest = diff12;
  if (diff01 < closest) a = d[0], b = d[1], closest = diff01;
  if (diff02 < closest) a = d[0], b = d[2];
  const int apart = std::abs(a - b);
  if (apart < 121) return (a + b) / 2;
  const int upper = a > kHalfTurn ? a : b;
  return (upper + (kFullTurn - apart) / 2) % kFullTurn;
}

}  // namespace

int EngineEndingDirection(const RowView& a, int y, int x) {
  const RidgeTrace trace = TraceRidge(a, {x, y}, kEndingTraceSteps);
  RestoreRidge(a, trace.points);
  if (trace.steps() < kEndingTraceSteps) return kRemovedUnusableRidge;
  return EngineLineAngle({x, y}, trace.reached);
}

int EngineBifurcationDirection(const RowView& a, int y, int x) {
  const EnginePoint junction{x, y};
  std::array<int, 3> directions{};
  ScratchVector<EnginePoint> traced;
  bool shortBranch = false;
  for (int branch = 0; branch < 3 && !shortBranch; ++branch) {
    const RidgeTrace trace = TraceBranch(a, junction);
    traced.insert(traced.end(), trace.points.begin(), trace.points.end());
    if (trace.steps() < kShortestBranch) {
      directions[branch] = kShortBranchDirection;
      shortBranch = true;
    } else {
      directions[branch] = EngineLineAngle(junction, trace.reached);
    }
  }
  RestoreRidge(a, traced);
  if (shortBranch) return kRemovedShortBranch;
  return ForkDirection(directions);
}

int EngineOrientationDisturbance(const ConstRowView& b, int y, int x, int radius) {
  const int centre = b(x, y) & 0x7F;
  if (centre == kFlatCode) return 0;
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (int ny = std::max(0, y - radius); ny <= std::min(b.height - 1, y + radius); ++ny) {
    for (int nx = std::max(0, x - radius); nx <= std::min(b.width - 1, x + radius); ++nx) {
      const int code = b(nx, ny) & 0x7F;
      if (code == kFlatCode) continue;
      const int d = std::abs(code - centre);
      sum += d < 61 ? d : kHalfTurn - d;
      ++count;
    }
  }
  return count == 0 ? 0 : static_cast<int>(sum * 255 / (count * 60));
}

namespace {

// Rows a direction trace can touch on either side of its point: its steps stay within 19 rows, and each step
// reads the neighbours one row further.
constexpr int kTraceRows = std::max(kEndingTraceSteps, kBranchTraceSteps);

// A band's own copy of the skeleton rows [first, end), seen with the whole skeleton's size. Rows outside the
// copy are not there (null): nothing reads them.
class SkeletonRows {
 public:
  SkeletonRows(const ConstRowView& a, int first, int end)
      : width_(a.width), height_(a.height), pixels_(static_cast<std::size_t>(a.width) * (end - first)),
        rows_(static_cast<std::size_t>(a.height), nullptr) {
    for (int y = first; y < end; ++y) {
      rows_[y] = pixels_.data() + static_cast<std::size_t>(y - first) * a.width;
      std::memcpy(rows_[y], a.rows[y], static_cast<std::size_t>(a.width));
    }
  }
  RowView view() { return RowView{rows_.data(), width_, height_}; }

 private:
  int width_;
  int height_;
  ScratchVector<std::uint8_t> pixels_;
  ScratchVector<std::uint8_t*> rows_;
};

bool IsMinutiaCrossing(int crossings) { return crossings == 1 || crossings == 3; }

// The first column in [x, end) where a row of crossing numbers marks a minutia (not 0), or `end`; eight columns
// at a time where the row is empty.
int NextMinutiaInRow(const std::int8_t* row, int x, int end) {
  for (std::uint64_t eight = 0; x + 8 <= end; x += 8) {
    std::memcpy(&eight, row + x, sizeof eight);
    if (eight != 0) break;
  }
  while (x < end && row[x] == 0) ++x;
  return x;
}

EngineMinutia MeasureMinutia(const RowView& a, const ConstRowView& b, int x, int y, int crossings) {
  const bool ending = crossings == 1;
  const int direction = ending ? EngineEndingDirection(a, y, x) : EngineBifurcationDirection(a, y, x);
  return {x, y, direction, ending ? kMinutiaEnding : kMinutiaBifurcation,
          EngineOrientationDisturbance(b, y, x, kDisturbanceRadius)};
}

}  // namespace

void EngineDetectMinutiae(const RowView& a, const ConstRowView& b, MinutiaList& minutiae) {
  minutiae.Clear();
  const int rows = std::max(0, a.height - 4);  // the rows 2 .. h-3, as row - 2
  // The minutiae (unmasked skeleton points with crossing number 1 or 3) and their number in each row, found in
  // row bands.
  const std::size_t width = static_cast<std::size_t>(a.width);
  ScratchVector<std::int8_t> crossingsAt(width * static_cast<std::size_t>(a.height), 0);  // 1 or 3 at minutiae
  ScratchVector<int> firstOfRow(static_cast<std::size_t>(rows) + 1, 0);
  ForEachRowInBands(rows, [&](int row) {
    const int y = row + 2;
    const std::uint8_t* here = a.rows[y];
    std::int8_t* crossings = &crossingsAt[y * width];
    int found = 0;
    // Off the skeleton the crossing number is -1: no minutia, and such pixels are passed over a stretch at a time.
    for (int x = NextRidgeInRow(here, 2, a.width - 2); x <= a.width - 3;
         x = NextRidgeInRow(here, x + 1, a.width - 2)) {
      if ((b(x, y) & kBackgroundBit) != 0) continue;
      const int n = InteriorCrossingNumber(a.rows[y - 1], here, a.rows[y + 1], x);
      if (!IsMinutiaCrossing(n)) continue;
      crossings[x] = static_cast<std::int8_t>(n);
      ++found;
    }
    firstOfRow[row + 1] = found;
  });
  for (int row = 0; row < rows; ++row) firstOfRow[row + 1] += firstOfRow[row];
  // The list keeps the first minutiae in row order. Every direction trace puts back each pixel it changes, so the
  // row-order loop meets the skeleton unchanged at each point, and a trace reads and writes only the rows within
  // kTraceRows of its point: measured in bands, each on its own copy of the rows it can reach, every minutia
  // gets the figures the row-order loop gives it.
  const int kept = std::min(firstOfRow[rows], kEngineMaxMinutiae);
  ScratchVector<EngineMinutia> measured(static_cast<std::size_t>(kept));
  core::ForEachRowBand(rows, kMinBandRows, [&](int first, int end) {
    if (firstOfRow[first] >= kept || firstOfRow[first] == firstOfRow[end]) return;
    SkeletonRows own(a, std::max(0, first + 2 - kTraceRows), std::min(a.height, end + 2 + kTraceRows));
    const RowView skeleton = own.view();
    for (int row = first; row < end; ++row) {
      const int y = row + 2;
      const std::int8_t* crossings = &crossingsAt[y * width];
      int next = firstOfRow[row];
      for (int x = NextMinutiaInRow(crossings, 2, a.width - 2); x <= a.width - 3 && next < kept;
           x = NextMinutiaInRow(crossings, x + 1, a.width - 2)) {
        measured[next++] = MeasureMinutia(skeleton, b, x, y, crossings[x]);
      }
    }
  });
  for (const EngineMinutia& minutia : measured) minutiae.Append(minutia);
}

}  // namespace sarn::engine
