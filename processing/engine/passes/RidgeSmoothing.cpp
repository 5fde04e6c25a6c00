#include "RidgeSmoothing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

#include "../Allocation.h"
#include "ForegroundMask.h"
#include "OrientationEstimator.h"
#include "OrientedSmoother.h"
#include "RowBandLoop.h"
#include "SingularPoints.h"
#include "Smoothing.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

constexpr int kSingularKeepRadius = 16;

// The code of every pixel, and its weakness where asked for, estimated from the image itself.
template <bool kWithWeakness>
ScratchVector<OrientationEstimate> EstimateFromImage(const ConstRowView& image, int radius) {
  ScratchVector<OrientationEstimate> estimates(static_cast<std::size_t>(image.width) * image.height);
  ForEachWindowSumOfSmallRows<4>(
      image.width, image.height, radius, MaxDirectionDifference(false),
      [&](int y, auto* values) { RowDirectionDifferences(image, y, false, values); },
      [&](int x, int y, const WindowValues<4>& sums, std::int64_t) {
        estimates[static_cast<std::size_t>(y) * image.width + x] =
            kWithWeakness ? EstimateOrientation(WeightDirectionSums(sums, false))
                          : EstimateOrientationCode(WeightDirectionSums(sums, false));
      });
  return estimates;
}

}  // namespace

void EngineBinaryOrientedSmooth(const RowView& s, int radius, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    const ScratchVector<OrientationEstimate> estimates = EstimateFromImage<false>(s, radius);
    const OrientedSmoother before(s);
    ForEachRowInBands(s.height, [&](int y) {
      const OrientationEstimate* rowEstimates = &estimates[static_cast<std::size_t>(y) * s.width];
      std::uint8_t* out = s.rows[y];
      for (int x = 0; x < s.width; ++x) out[x] = static_cast<std::uint8_t>(before.At(x, y, rowEstimates[x].code));
    });
  }
}

int SmoothingLevel(int weakness, const SmoothingLevelSettings& settings) {
  const int hi = settings.weaknessHigh;
  const int lo = settings.weaknessLow;
  int level = std::clamp(settings.base, 0, kMaxSmoothingLevel);
  if (hi <= lo) return level;
  const int v = std::min(weakness, hi);
  const std::int64_t above = v < lo ? 0 : v - lo;
  std::int64_t t = above * settings.steps;
  const std::int64_t span = hi - lo;
  while (t >= span / 2 && level < kMaxSmoothingLevel) {
    ++level;
    t -= span;
  }
  return level;
}

void EngineSmoothingLevels(const ConstRowView& s, const RowView& b, const RowView& a, const SingularPointList& points,
                           const SmoothingLevelSettings& settings) {
  const ScratchVector<OrientationEstimate> estimates = EstimateFromImage<true>(s, settings.radius);
  // The level depends on the weakness (0..255 from the estimator) alone: one look-up table for the image.
  std::array<std::uint8_t, kNoOrientationWeakness + 1> levels{};
  for (int weakness = 0; weakness <= kNoOrientationWeakness; ++weakness) {
    levels[weakness] = static_cast<std::uint8_t>(SmoothingLevel(weakness, settings));
  }
  ForEachRowInBands(s.height, [&](int y) {
    // A point can only be near pixels of this row if it lies less than the radius above or below it.
    bool pointsNearRow = false;
    for (int i = 0; i < points.Count(); ++i) {
      pointsNearRow |= std::llabs(static_cast<std::int64_t>(points.y[i]) - y) < kSingularKeepRadius;
    }
    for (int x = 0; x < s.width; ++x) {
      const OrientationEstimate& e = estimates[static_cast<std::size_t>(y) * s.width + x];
      const bool masked = (b(x, y) & kBackgroundBit) != 0;
      b(x, y) = static_cast<std::uint8_t>((b(x, y) & kBackgroundBit) | (e.code & 0x7F));
      int level = 0;
      if (!masked && !(pointsNearRow && EngineNearSingularPoint(points, y, x, kSingularKeepRadius))) {
        const bool inTable = e.weakness >= 0 && e.weakness <= kNoOrientationWeakness;
        level = inTable ? levels[static_cast<std::size_t>(e.weakness)] : SmoothingLevel(e.weakness, settings);
      }
      a(x, y) = static_cast<std::uint8_t>((a(x, y) & ~kLevelBits) | level);
    }
  });
}

void EngineLevelSmooth(const RowView& s, const ConstRowView& b, const RowView& a) {
  for (;;) {
    std::atomic<bool> anyLevel{false};
    const OrientedSmoother before(s);
    ForEachRowInBands(s.height, [&](int y) {
      bool levelInRow = false;
      for (int x = 0; x < s.width; ++x) {
        const int level = a(x, y) & kLevelBits;
        if (level == 0) continue;
        levelInRow = true;
        s(x, y) = static_cast<std::uint8_t>(before.At(x, y, b(x, y) & 0x7F));
        a(x, y) = static_cast<std::uint8_t>((a(x, y) & ~kLevelBits) | (level - 1));
      }
      if (levelInRow) anyLevel.store(true, std::memory_order_relaxed);
    });
    if (!anyLevel.load(std::memory_order_relaxed)) return;
  }
}

}  // namespace sarn::engine
