#include "SingularPoints.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "../Allocation.h"
#include "engine/EngineGeometry.h"
#include "OrientationEstimator.h"
#include "RowBandLoop.h"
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

// Rows of a search that one band takes at least: each row holds a few dozen pixels of some work each.
constexpr int kSearchRowsPerBand = 3;

// The best of the candidates of `rows` rows, taken in row order from `start`, where a later candidate wins only
// when it is strictly `better` (the first of equals stays). rowBest(r) gives row r's own first best, or one that
// is not better than anything when the row has none; the rows are searched in bands. Taking the rows' own bests
// in row order gives what one pass over every candidate in row order gives, so the result is the same.
template <typename Candidate, typename RowBest, typename Better>
Candidate FirstBestOfRows(int rows, Candidate start, const RowBest& rowBest, const Better& better) {
  rows = std::max(0, rows);
  ScratchVector<Candidate> bestOfRow(static_cast<std::size_t>(rows));
  core::ForEachRowBand(rows, kSearchRowsPerBand, [&](int first, int end) {
    for (int r = first; r < end; ++r) bestOfRow[r] = rowBest(r);
  });
  Candidate best = start;
  for (const Candidate& candidate : bestOfRow) {
    if (better(candidate, best)) best = candidate;
  }
  return best;
}

struct Disturbed {
  int value;
  Pixel at;
};

bool MoreDisturbed(const Disturbed& a, const Disturbed& b) { return a.value > b.value; }

// The first most disturbed pixel of row y between x0 and x1 inside the image; value -1 when there is none.
Disturbed MostDisturbedInRow(const ConstRowView& b, int y, int x0, int x1) {
  Disturbed best{-1, {x0, y}};
  if (y < 0 || y >= b.height) return best;
  for (int x = std::max(0, x0); x <= std::min(b.width - 1, x1); ++x) {
    const int value = EngineOrientationDeviation(b, y, x);
    if (value > best.value) best = {value, {x, y}};
  }
  return best;
}

Pixel MostDisturbedPixel(const ConstRowView& b, const SingularPointList& blocks, const ScratchVector<int>& members) {
  // The members' blocks, row by row, then the square around the best of them.
  const int memberRows = static_cast<int>(members.size()) * kEngineBlockSide;
  const Disturbed first{-1, {blocks.x[members[0]] * kEngineBlockSide, blocks.y[members[0]] * kEngineBlockSide}};
  const Disturbed inBlocks = FirstBestOfRows(
      memberRows, first,
      [&](int r) {
        const int m = members[static_cast<std::size_t>(r / kEngineBlockSide)];
        const int x0 = blocks.x[m] * kEngineBlockSide;
        return MostDisturbedInRow(b, blocks.y[m] * kEngineBlockSide + r % kEngineBlockSide, x0,
                                  x0 + kEngineBlockSide - 1);
      },
      MoreDisturbed);
  const Pixel centre = inBlocks.at;
  const int top = std::max(0, centre.y - kRefineRadius);
  const int bottom = std::min(b.height - 1, centre.y + kRefineRadius);
  const Disturbed refined = FirstBestOfRows(
      bottom - top + 1, inBlocks,
      [&](int r) { return MostDisturbedInRow(b, top + r, centre.x - kRefineRadius, centre.x + kRefineRadius); },
      MoreDisturbed);
  return refined.at;
}

struct Heading {
  int average;
  int direction;
};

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
  auto rowBest = [&](int r) {
    const int y = y0 - kRingRadius + r;
    Heading best{kCodeSpan, kUnknownDirection};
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
      if (average < best.average) best = {average, direction};
    }
    return best;
  };
  const Heading start{kCodeSpan, kUnknownDirection};
  auto straighter = [](const Heading& p, const Heading& q) { return p.average < q.average; };
  return FirstBestOfRows(2 * kRingRadius + 1, start, rowBest, straighter).direction;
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
