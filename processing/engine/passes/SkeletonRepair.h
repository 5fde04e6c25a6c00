// Repairing the skeleton before minutiae are read from it: bridging facing ridge ends across short gaps, and
// removing loops, short bars between forks, short spurs and small triangles at junctions.
#pragma once

#include <array>

#include "RowView.h"
#include "engine/EngineGeometry.h"

namespace sarn::engine {

inline constexpr int kMaxBranchPoints = 30;
inline constexpr int kNoAngle = 255;

enum BranchEnd : int {
  kBranchEnded = 0,       // the ridge ended
  kBranchRanOut = 1,      // 30 steps, or the border band
  kBranchMetJunction = 2, // another junction, or a point of an earlier branch
  kBranchMetCrowd = -1,   // a point with three or more further branches
};

struct JunctionBranch {
  std::array<EnginePoint, kMaxBranchPoints> points{};
  int count = 0;
  int end = kBranchEnded;
  int direction = 0;
  EnginePoint Last() const { return points[count - 1]; }
};

struct JunctionRecord {
  EnginePoint junction{};
  std::array<JunctionBranch, 3> branches{};
  std::array<int, 3> angles{kNoAngle, kNoAngle, kNoAngle};  // branches 0-1, 1-2, 0-2
  int branchCount = 0;
};

// EngineLineBlocked: true when the points are equal or the straight walk from the first towards the second meets
// a ridge pixel after its start.
bool EngineLineBlocked(EnginePoint from, EnginePoint to, const ConstRowView& a);

// EngineDrawLine: ridge along the straight walk from `from` and at `to` (nothing when they are equal).
void EngineDrawLine(EnginePoint from, EnginePoint to, const RowView& a);

// EngineBridgeGaps: joins unmasked ridge endings that face each other across at most 15 pixels.
void EngineBridgeGaps(const RowView& a, const ConstRowView& b);

// EngineTraceBranches: traces the junction's branches; traced pixels end as ridge when `restore` is set, else
// as background.
JunctionRecord EngineTraceBranches(const RowView& a, EnginePoint junction, bool restore);

// EngineJunctionShape: 1 T-shaped, 2 Y-shaped, -1 neither, from the three angles.
int EngineJunctionShape(const JunctionRecord& record);

// EngineRepairJunction: the repairs around one junction.
void EngineRepairJunction(const RowView& a, int x, int y);

// EngineRepairJunctions: the repair at every unmasked point at least 21 pixels inside the image.
void EngineRepairJunctions(const RowView& a, const ConstRowView& b);

}  // namespace sarn::engine
