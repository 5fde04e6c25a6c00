#include "SkeletonRepair.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "RidgeTrace.h"
#include "StraightWalk.h"

namespace sarn::engine {
namespace {

constexpr int kHalfTurn = 120;
constexpr int kFullTurn = 240;
constexpr int kGapTraceSteps = 10;
constexpr int kGapShortestRidge = 4;
constexpr int kGapReach = 15;
constexpr int kFacingTolerance = 110;  // folded difference: within 15 degrees of straight ahead
constexpr int kRepairMargin = 21;
constexpr int kShortBranch = 11;
constexpr int kShortBar = 15;
constexpr int kShortSpur = 6;
constexpr int kSpurAngle = 41;

int FoldedDifference(int a, int b, int above) {
  const int d = std::abs(a - b);
  return d > above ? kFullTurn - d : d;
}

bool Same(EnginePoint p, EnginePoint q) { return p.x == q.x && p.y == q.y; }

void Paint(const RowView& a, const JunctionBranch& branch, int first, int last, std::uint8_t value) {
  for (int i = std::max(0, first); i <= std::min(last, branch.count - 1); ++i) {
    a(branch.points[i].x, branch.points[i].y) = value;
  }
}

void PaintAll(const RowView& a, const JunctionBranch& branch, std::uint8_t value) {
  Paint(a, branch, 0, branch.count - 1, value);
}

bool IsRidgeAt(const ConstRowView& a, int x, int y) { return a.Contains(x, y) && a(x, y) == kSkeletonRidge; }

bool AnyNeighbourRidge(const ConstRowView& a, EnginePoint p) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx != 0 || dy != 0) && IsRidgeAt(a, p.x + dx, p.y + dy)) return true;
  return false;
}

bool TwoNeighbouringCrossRidges(const ConstRowView& a, EnginePoint p) {
  const bool n = IsRidgeAt(a, p.x, p.y - 1), e = IsRidgeAt(a, p.x + 1, p.y);
  const bool s = IsRidgeAt(a, p.x, p.y + 1), w = IsRidgeAt(a, p.x - 1, p.y);
  return (n && e) || (e && s) || (s && w) || (w && n);
}

// The points of a record's finished branches from their third point on, as bits around the junction; a branch
// stays within kMaxBranchPoints - 1 pixels of its junction.
class EarlierPoints {
 public:
  explicit EarlierPoints(EnginePoint junction) : junction_(junction) {}
  void Add(const JunctionBranch& branch) {
    for (int i = 2; i < branch.count; ++i) {
      const EnginePoint p = branch.points[i];
      rows_[p.y - junction_.y + kCentre] |= std::uint64_t{1} << (p.x - junction_.x + kCentre);
    }
  }
  bool Holds(EnginePoint p) const {
    return ((rows_[p.y - junction_.y + kCentre] >> (p.x - junction_.x + kCentre)) & 1) != 0;
  }

 private:
  static constexpr int kCentre = 32;
  static_assert(kMaxBranchPoints <= kCentre);
  EnginePoint junction_;
  std::array<std::uint64_t, 2 * kCentre> rows_{};
};

// The sides of the junction closed off for one step after the first move of a branch.
struct Sides {
  EnginePoint at[2]{};
  std::uint8_t saved[2]{};
  bool closed = false;
};

void CloseSides(const RowView& a, EnginePoint junction, EnginePoint next, Sides& sides) {
  if (next.x == junction.x && next.y != junction.y) {
    sides.at[0] = {junction.x - 1, junction.y};
    sides.at[1] = {junction.x + 1, junction.y};
  } else if (next.y == junction.y && next.x != junction.x) {
    sides.at[0] = {junction.x, junction.y - 1};
    sides.at[1] = {junction.x, junction.y + 1};
  } else {
    return;
  }
  for (int i = 0; i < 2; ++i) {
    sides.saved[i] = a(sides.at[i].x, sides.at[i].y);
    a(sides.at[i].x, sides.at[i].y) = kSkeletonBackground;
  }
  sides.closed = true;
}

void ReopenSides(const RowView& a, Sides& sides) {
  if (!sides.closed) return;
  for (int i = 0; i < 2; ++i) a(sides.at[i].x, sides.at[i].y) = sides.saved[i];
  sides.closed = false;
}

// Traces one branch into the record; false when the junction has no further branch. `earlier` holds the points
// of the branches before it.
bool TraceOneBranch(const RowView& a, JunctionRecord& record, int b, const EarlierPoints& earlier) {
  JunctionBranch& branch = record.branches[b];
  const EnginePoint junction = record.junction;
  EnginePoint at = junction;
  Sides sides;
  for (int k = 0;; ++k) {
    if (k == kMaxBranchPoints || at.x < 2 || at.y < 2 || at.x > a.width - 3 || at.y > a.height - 3) {
      branch.end = kBranchRanOut;
      break;
    }
    const int t = InteriorCrossingNumberAt(a, at);
    if (k == 0 && !AnyNeighbourRidge(a, junction)) {
      ReopenSides(a, sides);
      return false;
    }
    branch.points[branch.count++] = at;
    if (earlier.Holds(at)) {
      a(at.x, at.y) = kSkeletonBackground;
      branch.end = kBranchMetJunction;
      break;
    }
    if (t != 1 && k > 1) {
      branch.end = t == 0 ? kBranchEnded : t == 2 ? kBranchMetJunction : kBranchMetCrowd;
      break;
    }
    const bool closeSides = k == 0 && TwoNeighbouringCrossRidges(a, junction);
    a(at.x, at.y) = kSkeletonBackground;
    const EnginePoint next = InteriorNextRidgeStep(a, at);
    if (closeSides) CloseSides(a, junction, next, sides);
    if (k == 1) ReopenSides(a, sides);
    at = next;
  }
  ReopenSides(a, sides);
  return true;
}

void SetAngles(JunctionRecord& record) {
  if (record.branchCount < 3) return;
  const auto& d = record.branches;
  record.angles = {FoldedDifference(d[0].direction, d[1].direction, 119),
                   FoldedDifference(d[1].direction, d[2].direction, 119),
                   FoldedDifference(d[0].direction, d[2].direction, 119)};
}

// The branches of a three-branch record other than `skip`, in order.
std::array<int, 2> OtherBranches(int skip) {
  if (skip == 0) return {1, 2};
  if (skip == 1) return {0, 2};
  return {0, 1};
}

bool TryTriangle(const RowView& a, const JunctionRecord& r1, int b, const JunctionRecord& r2) {
  for (const int o : OtherBranches(b)) {
    for (int m = 0; m < 3; ++m) {
      if (!Same(r1.branches[o].Last(), r2.branches[m].Last())) continue;
      PaintAll(a, r1.branches[b], kSkeletonBackground);
      PaintAll(a, r1.branches[o], kSkeletonBackground);
      PaintAll(a, r2.branches[m], kSkeletonBackground);
      const EnginePoint p0 = r1.branches[b].Last();
      const EnginePoint p1 = r1.branches[o].Last();
      const EnginePoint p2 = r1.junction;
      const EnginePoint centre{(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3};
      EngineDrawLine(centre, p0, a);
      EngineDrawLine(centre, p1, a);
      EngineDrawLine(centre, p2, a);
      return true;
    }
  }
  return false;
}

int BranchHolding(const JunctionRecord& r2, EnginePoint p) {
  for (int m = 0; m < 3; ++m) {
    for (int i = 0; i < r2.branches[m].count; ++i) {
      if (Same(r2.branches[m].points[i], p)) return m;
    }
  }
  return 0;
}

// Puts back the two forks a removed bar or spur joined: the start of J1's other branches and R2's branches
// other than m0.
void RestoreForks(const RowView& a, const JunctionRecord& r1, int b, const JunctionRecord& r2, int m0) {
  for (const int o : OtherBranches(b)) Paint(a, r1.branches[o], 0, 2, kSkeletonRidge);
  for (const int m : OtherBranches(m0)) PaintAll(a, r2.branches[m], kSkeletonRidge);
}

bool RepairLoop(const RowView& a, const JunctionRecord& r1) {
  int loop = -1;
  for (int b = 0; b < 3; ++b) {
    if (Same(r1.branches[b].Last(), r1.branches[(b + 1) % 3].Last())) loop = b;
  }
  if (loop < 0) return false;
  const int partner = (loop + 1) % 3;
  const int erased = r1.branches[partner].count > r1.branches[loop].count ? partner : loop;
  for (int b = 0; b < 3; ++b) {
    if (b != erased) PaintAll(a, r1.branches[b], kSkeletonRidge);
  }
  return true;
}

// Steps b to f for one branch that reached another junction; true when the repair is over.
bool RepairTowards(const RowView& a, const JunctionRecord& r1, int b, int shortBranches) {
  const JunctionBranch& bar = r1.branches[b];
  const JunctionRecord r2 = EngineTraceBranches(a, bar.Last(), true);
  if (r2.branchCount < 3) return true;
  if (shortBranches >= 2 && TryTriangle(a, r1, b, r2)) return true;
  const int m0 = BranchHolding(r2, bar.points[bar.count / 2]);
  if (bar.count < kShortBar && EngineJunctionShape(r1) == 2 && EngineJunctionShape(r2) == 2) {
    PaintAll(a, bar, kSkeletonBackground);
    RestoreForks(a, r1, b, r2, m0);
    return true;
  }
  if (bar.count < kShortSpur) {
    const auto own = OtherBranches(b);
    const auto far = OtherBranches(m0);
    const int ownAngle = FoldedDifference(r1.branches[own[0]].direction, r1.branches[own[1]].direction, 119);
    const int farAngle = FoldedDifference(r2.branches[far[0]].direction, r2.branches[far[1]].direction, 119);
    if (ownAngle < kSpurAngle && farAngle < kSpurAngle) {
      Paint(a, bar, 1, bar.count - 2, kSkeletonBackground);
      RestoreForks(a, r1, b, r2, m0);
      return true;
    }
  }
  return false;
}

}  // namespace

bool EngineLineBlocked(EnginePoint from, EnginePoint to, const ConstRowView& a) {
  if (Same(from, to)) return true;
  bool blocked = false;
  bool first = true;
  WalkStraight(from.x, from.y, to.x, to.y, [&](int x, int y) {
    if (!first && IsRidgeAt(a, x, y)) blocked = true;
    first = false;
  });
  return blocked;
}

void EngineDrawLine(EnginePoint from, EnginePoint to, const RowView& a) {
  if (Same(from, to)) return;
  a(to.x, to.y) = kSkeletonRidge;
  WalkStraight(from.x, from.y, to.x, to.y, [&](int x, int y) { a(x, y) = kSkeletonRidge; });
}

namespace {

// Calls visit(x, y) for every unmasked ridge pixel in rows and columns [first, last] whose crossing number is
// `crossings`, in row order. Each pixel is tested when it is reached, on the skeleton as the earlier visits left
// it; pixels off the ridge (no crossing number) are skipped a row stretch at a time.
template <typename Visit>
void ForEachRidgePoint(const RowView& a, const ConstRowView& b, int first, int lastX, int lastY, int crossings,
                       Visit visit) {
  for (int y = first; y <= lastY; ++y) {
    const std::uint8_t* row = a.rows[y];
    for (int x = NextRidgeInRow(row, first, lastX + 1); x <= lastX; x = NextRidgeInRow(row, x + 1, lastX + 1)) {
      if ((b(x, y) & kBackgroundBit) != 0) continue;
      if (InteriorCrossingNumber(a.rows[y - 1], row, a.rows[y + 1], x) == crossings) visit(x, y);
    }
  }
}

// The first ending in row order within reach of `ending` that faces it across a free straight gap, with the ridge
// behind it turned towards the ending's own; joins the two and returns true. `d1` is the direction along the
// ending's ridge, whose first steps are traced off the skeleton meanwhile.
bool BridgeToFacingEnding(const RowView& a, EnginePoint ending, int d1) {
  const int x = ending.x, y = ending.y;
  const int lastX = std::min(x + kGapReach, a.width - 2);
  for (int cy = std::max(1, y - kGapReach); cy <= std::min(y + kGapReach, a.height - 2); ++cy) {
    const std::uint8_t* row = a.rows[cy];
    for (int cx = NextRidgeInRow(row, std::max(1, x - kGapReach), lastX + 1); cx <= lastX;
         cx = NextRidgeInRow(row, cx + 1, lastX + 1)) {
      const EnginePoint candidate{cx, cy};
      if (InteriorCrossingNumber(a.rows[cy - 1], row, a.rows[cy + 1], cx) != 1) continue;
      if (EngineLineBlocked(ending, candidate, a)) continue;
      const int d = EngineLineAngle(ending, candidate);
      if (FoldedDifference(d, d1, kHalfTurn) < kFacingTolerance) continue;
      const RidgeTrace other = TraceRidge(a, candidate, kGapTraceSteps);
      RestoreRidge(a, other.points);
      if (other.steps() < kGapShortestRidge) continue;
      const int d2 = EngineLineAngle(candidate, other.reached);
      if (FoldedDifference(d2, (d + kHalfTurn) % kFullTurn, kHalfTurn) < kFacingTolerance) continue;
      WalkStraight(x, y, cx, cy, [&](int px, int py) { a(px, py) = kSkeletonRidge; });
      return true;
    }
  }
  return false;
}

}  // namespace

void EngineBridgeGaps(const RowView& a, const ConstRowView& b) {
  // Every pixel the traces and bridges below change is ridge again, or newly ridge, before the scan moves on, and
  // each point is tested on the skeleton as it is when reached: the order of the plain pixel-by-pixel scan.
  ForEachRidgePoint(a, b, 1, a.width - 2, a.height - 2, 1, [&](int x, int y) {
    const EnginePoint ending{x, y};
    const RidgeTrace own = TraceRidge(a, ending, kGapTraceSteps);
    if (own.steps() >= kGapShortestRidge) BridgeToFacingEnding(a, ending, EngineLineAngle(ending, own.reached));
    RestoreRidge(a, own.points);
  });
}

JunctionRecord EngineTraceBranches(const RowView& a, EnginePoint junction, bool restore) {
  JunctionRecord record;
  record.junction = junction;
  record.branchCount = 3;
  EarlierPoints earlier(junction);
  for (int b = 0; b < 3; ++b) {
    if (!TraceOneBranch(a, record, b, earlier)) {
      record.branchCount = b;
      break;
    }
    earlier.Add(record.branches[b]);
  }
  for (int b = 0; b < record.branchCount; ++b) {
    JunctionBranch& branch = record.branches[b];
    PaintAll(a, branch, restore ? kSkeletonRidge : kSkeletonBackground);
    branch.direction = EngineLineAngle(junction, branch.Last());
  }
  SetAngles(record);
  return record;
}

int EngineJunctionShape(const JunctionRecord& record) {
  const auto& angle = record.angles;
  int largest = 0;
  for (int i = 1; i < 3; ++i) {
    if (angle[i] > angle[largest]) largest = i;
  }
  const int o1 = angle[(largest + 1) % 3];
  const int o2 = angle[(largest + 2) % 3];
  auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  if (angle[largest] >= 111 && within(o1, 51, 69) && within(o2, 51, 69)) return 1;
  if (angle[largest] >= 94 && within(o1, 31, 92) && within(o2, 31, 92)) return 2;
  return -1;
}

void EngineRepairJunction(const RowView& a, int x, int y) {
  if (a(x, y) != kSkeletonRidge || EngineCrossingNumber(a, y, x) != 3) return;
  const JunctionRecord r1 = EngineTraceBranches(a, {x, y}, false);
  auto restoreAll = [&] {
    for (int b = 0; b < r1.branchCount; ++b) PaintAll(a, r1.branches[b], kSkeletonRidge);
  };
  if (r1.branchCount < 3) return restoreAll();
  const bool reachesJunction = std::any_of(r1.branches.begin(), r1.branches.end(),
                                           [](const JunctionBranch& br) { return br.end == kBranchMetJunction; });
  if (!reachesJunction) return restoreAll();
  if (RepairLoop(a, r1)) return;
  restoreAll();
  const int shortBranches = static_cast<int>(std::count_if(
      r1.branches.begin(), r1.branches.end(), [](const JunctionBranch& br) { return br.count < kShortBranch; }));
  for (int b = 0; b < 3; ++b) {
    if (r1.branches[b].end != kBranchMetJunction) continue;
    if (RepairTowards(a, r1, b, shortBranches)) return;
  }
}

void EngineRepairJunctions(const RowView& a, const ConstRowView& b) {
  // A repair only starts at a ridge point with crossing number 3; every other point is passed over untouched, so
  // testing that first, on the skeleton as the earlier repairs left it, keeps the plain scan's order and results.
  const int lastX = a.width - 1 - kRepairMargin;
  const int lastY = a.height - 1 - kRepairMargin;
  ForEachRidgePoint(a, b, kRepairMargin, lastX, lastY, 3, [&](int x, int y) { EngineRepairJunction(a, x, y); });
}

}  // namespace sarn::engine
