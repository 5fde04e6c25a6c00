#include "RidgeSmoothing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "../Allocation.h"
#include "ForegroundMask.h"
#include "OrientationEstimator.h"
#include "OrientedSmoother.h"
#include "RowBandLoop.h"
#include "SingularPoints.h"
#include "Smoothing.h"
#include "WindowEstimates.h"

namespace sarn::engine {
namespace {

constexpr int kSingularKeepRadius = 16;

}  // namespace

void EngineBinaryOrientedSmooth(const RowView& s, int radius, int passes) {
  const std::size_t pixels = static_cast<std::size_t>(s.width) * s.height;
  ScratchVector<OrientationEstimate> estimates(pixels);
  ScratchVector<std::uint8_t> codes(pixels);
  for (int pass = 0; pass < passes; ++pass) {
    EstimateEveryWindow<false>(s, radius, -1, estimates.data());
    const OrientedSmoother before(s);
    ForEachRowInBands(s.height, [&](int y) {
      // Codes are 0..119 or the flat code, so a byte holds each.
      const std::size_t rowStart = static_cast<std::size_t>(y) * s.width;
      for (std::size_t i = rowStart; i < rowStart + s.width; ++i) {
        codes[i] = static_cast<std::uint8_t>(estimates[i].code);
      }
      before.SmoothRow(y, &codes[rowStart], s.rows[y]);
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
  ScratchVector<OrientationEstimate> estimates(static_cast<std::size_t>(s.width) * s.height);
  EstimateEveryWindow<true>(s, settings.radius, -1, estimates.data());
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
    // The row pointers held here, so that the byte stores need not reload them.
    std::uint8_t* const fieldRow = b.rows[y];
    std::uint8_t* const levelRow = a.rows[y];
    const OrientationEstimate* const rowEstimates = &estimates[static_cast<std::size_t>(y) * s.width];
    for (int x = 0; x < s.width; ++x) {
      const OrientationEstimate& e = rowEstimates[x];
      const bool masked = (fieldRow[x] & kBackgroundBit) != 0;
      fieldRow[x] = static_cast<std::uint8_t>((fieldRow[x] & kBackgroundBit) | (e.code & 0x7F));
      int level = 0;
      if (!masked && !(pointsNearRow && EngineNearSingularPoint(points, y, x, kSingularKeepRadius))) {
        const bool inTable = e.weakness >= 0 && e.weakness <= kNoOrientationWeakness;
        level = inTable ? levels[static_cast<std::size_t>(e.weakness)] : SmoothingLevel(e.weakness, settings);
      }
      levelRow[x] = static_cast<std::uint8_t>((levelRow[x] & ~kLevelBits) | level);
    }
  });
}

namespace {

// The pixels that still have a level, row by row: pixel i of the list lies at x[i], row y has the pixels
// rowStart[y] .. rowStart[y + 1] - 1, and levels[i] counts the smoothings it still needs.
struct LevelledPixels {
  ScratchVector<int> x;
  ScratchVector<std::uint8_t> levels;
  ScratchVector<int> rowStart;

  LevelledPixels(const ConstRowView& a) : rowStart(static_cast<std::size_t>(a.height) + 1, 0) {
    for (int y = 0; y < a.height; ++y) {
      for (int px = 0; px < a.width; ++px) {
        const int level = a(px, y) & kLevelBits;
        if (level == 0) continue;
        x.push_back(px);
        levels.push_back(static_cast<std::uint8_t>(level));
      }
      rowStart[static_cast<std::size_t>(y) + 1] = static_cast<int>(x.size());
    }
  }

  // Takes one level off every pixel and drops those left without one.
  void LowerLevels() {
    std::size_t kept = 0;
    std::size_t first = 0;
    for (std::size_t y = 0; y + 1 < rowStart.size(); ++y) {
      const std::size_t end = static_cast<std::size_t>(rowStart[y + 1]);
      for (std::size_t i = first; i < end; ++i) {
        if (--levels[i] == 0) continue;
        x[kept] = x[i];
        levels[kept++] = levels[i];
      }
      first = end;
      rowStart[y + 1] = static_cast<int>(kept);
    }
    x.resize(kept);
    levels.resize(kept);
  }
};

}  // namespace

// Each round reads the image as the round before left it; a pixel with level L is smoothed in the first L
// rounds, and every level ends at 0.
void EngineLevelSmooth(const RowView& s, const ConstRowView& b, const RowView& a) {
  LevelledPixels pixels(a);
  ForEachRowInBands(s.height, [&](int y) {
    for (int i = pixels.rowStart[y]; i < pixels.rowStart[y + 1]; ++i) a(pixels.x[i], y) &= ~kLevelBits;
  });
  while (!pixels.x.empty()) {
    const OrientedSmoother before(s);
    ForEachRowInBands(s.height, [&](int y) {
      // Neighbouring pixels with a level are smoothed as one span.
      const int end = pixels.rowStart[y + 1];
      for (int i = pixels.rowStart[y]; i < end;) {
        int spanEnd = i + 1;
        while (spanEnd < end && pixels.x[spanEnd] == pixels.x[spanEnd - 1] + 1) ++spanEnd;
        before.SmoothSpan(y, pixels.x[i], pixels.x[spanEnd - 1] + 1, b.rows[y], s.rows[y]);
        i = spanEnd;
      }
    });
    pixels.LowerLevels();
  }
}

}  // namespace sarn::engine
