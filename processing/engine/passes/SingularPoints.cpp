#include "SingularPoints.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "../Allocation.h"
#include "engine/EngineGeometry.h"
#include "OrientationEstimator.h"
#include "StraightWalk.h"

namespace sarn::engine {
namespace {

constexpr int kCodeSpan = 120;
constexpr int kRingRadius = 40;
constexpr int kRingTolerance = 40;
constexpr int kNoDirectionAverage = 60;
constexpr int kRefineRadius = 16;
constexpr int kClusterDistanceSquared = 4;  // closer than 2 blocks

int FoldedCodeDifference(int a, int b) {
  const int d = std::abs(a - b);
  return d < 61 ? d : kCodeSpan - d;
}

struct Pixel {
  int x;
  int y;
};

// The members of the cluster grown from the first remaining block point; they leave the block list.
ScratchVector<int> TakeCluster(SingularPointList& blocks, ScratchVector<bool>& taken) {
  ScratchVector<int> members;
  for (int i = 0; i < blocks.Count(); ++i) {
    if (!taken[i]) {
      members.push_back(i);
      taken[i] = true;
      break;
    }
  }
  for (std::size_t m = 0; m < members.size(); ++m) {
    const int a = members[m];
    for (int i = 0; i < blocks.Count(); ++i) {
      if (taken[i]) continue;
      const int dx = blocks.x[i] - blocks.x[a];
      const int dy = blocks.y[i] - blocks.y[a];
      if (dx * dx + dy * dy < kClusterDistanceSquared) {
        members.push_back(i);
        taken[i] = true;
      }
    }
  }
  return members;
}

Pixel MostDisturbedPixel(const ConstRowView& b, const SingularPointList& blocks, const ScratchVector<int>& members) {
  Pixel best{blocks.x[members[0]] * kEngineBlockSide, blocks.y[members[0]] * kEngineBlockSide};
  int bestValue = -1;
  for (const int m : members) {
    for (int y = blocks.y[m] * kEngineBlockSide; y < (blocks.y[m] + 1) * kEngineBlockSide; ++y) {
      for (int x = blocks.x[m] * kEngineBlockSide; x < (blocks.x[m] + 1) * kEngineBlockSide; ++x) {
        if (!b.Contains(x, y)) continue;
        const int value = EngineOrientationDeviation(b, y, x);
        if (value > bestValue) {
          bestValue = value;
          best = {x, y};
        }
      }
    }
  }
  const Pixel centre = best;
  for (int y = std::max(0, centre.y - kRefineRadius); y <= std::min(b.height - 1, centre.y + kRefineRadius); ++y) {
    for (int x = std::max(0, centre.x - kRefineRadius); x <= std::min(b.width - 1, centre.x + kRefineRadius);
         ++x) {
      const int value = EngineOrientationDeviation(b, y, x);
      if (value > bestValue) {
        bestValue = value;
        best = {x, y};
      }
    }
  }
  return best;
}

}  // namespace

bool EngineNearSingularPoint(const SingularPointList& points, int y, int x, int r) {
  const std::int64_t limit = static_cast<std::int64_t>(r) * r;
  for (int i = 0; i < points.Count(); ++i) {
    const std::int64_t dx = points.x[i] - x;
    const std::int64_t dy = points.y[i] - y;
    if (dx * dx + dy * dy < limit) return true;
  }
  return false;
}

int EngineOrientationDeviation(const ConstRowView& b, int y, int x) {
  const int centre = b(x, y) & 0x7F;
  if (centre == kFlatCode) return 0;
  int sum = 0;
  for (int ny = std::max(0, y - 2); ny <= std::min(b.height - 1, y + 2); ++ny) {
    for (int nx = std::max(0, x - 2); nx <= std::min(b.width - 1, x + 2); ++nx) {
      const int c = b(nx, ny) & 0x7F;
      if (c != kFlatCode) sum += FoldedCodeDifference(c, centre);
    }
  }
  return sum;
}

int EngineSingularDirection(const ConstRowView& b, int y0, int x0) {
  int bestAverage = kCodeSpan;
  int bestDirection = kUnknownDirection;
  for (int y = y0 - kRingRadius; y <= y0 + kRingRadius; ++y) {
    for (int x = x0 - kRingRadius; x <= x0 + kRingRadius; ++x) {
      const int distanceSquared = (x0 - x) * (x0 - x) + (y0 - y) * (y0 - y);
      if (std::abs(distanceSquared - kRingRadius * kRingRadius) >= kRingTolerance) continue;
      const int direction = EngineLineAngle({x0, y0}, {x, y});
      const int line = direction >= kCodeSpan ? direction - kCodeSpan : direction;
      int sum = 0;
      int count = 0;
      WalkStraight(x, y, x0, y0, [&](int px, int py) {
        if (!b.Contains(px, py)) return;
        sum += FoldedCodeDifference(b(px, py) & 0x7F, line);
        ++count;
      });
      const int average = count == 0 ? kNoDirectionAverage : sum / count;
      if (average < bestAverage) {
        bestAverage = average;
        bestDirection = direction;
      }
    }
  }
  return bestDirection;
}

void EngineLocateSingularPoints(const ConstRowView& b, SingularPointList& blockPoints, SingularPointList& pixelPoints) {
  pixelPoints.Clear();
  ScratchVector<bool> taken(static_cast<std::size_t>(blockPoints.Count()), false);
  for (int i = 0; i < blockPoints.Count(); ++i) {
    if (blockPoints.type[i] == 0) taken[i] = true;
  }
  for (;;) {
    const ScratchVector<int> members = TakeCluster(blockPoints, taken);
    if (members.empty()) break;
    int type = blockPoints.type[members[0]];
    for (const int m : members) {
      if (blockPoints.type[m] != type) type = 0;
    }
    if (type == 0) continue;
    const Pixel at = MostDisturbedPixel(b, blockPoints, members);
    pixelPoints.Append({at.x, at.y, EngineSingularDirection(b, at.y, at.x), type});
  }
  blockPoints.Clear();
}

}  // namespace sarn::engine
