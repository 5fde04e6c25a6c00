#include "RidgeSmoothing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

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
  // Both are written in full before they are read.
  const auto estimates = MakeUnsetScratch<OrientationEstimate>(pixels);
  const auto codes = MakeUnsetScratch<std::uint8_t>(pixels);
  for (int pass = 0; pass < passes; ++pass) {
    EstimateEveryWindow<false>(s, radius, -1, estimates.get());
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
  const auto estimates = MakeUnsetScratch<OrientationEstimate>(static_cast<std::size_t>(s.width) * s.height);
  EstimateEveryWindow<true>(s, settings.radius, -1, estimates.get());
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

// The pixels that still have a level, row by row: row y's pixels lie at x[y x width + i] for i < count[y], and
// levels[y x width + i] counts the smoothings each still needs. Rows are listed and lowered in row bands.
struct LevelledPixels {
  int width;
  UnsetScratch<int> x;
  UnsetScratch<std::uint8_t> levels;
  ScratchVector<int> count;

  // Lists the pixels of a with a level and clears the levels in a, where every level ends.
  explicit LevelledPixels(const RowView& a)
      : width(a.width),
        x(MakeUnsetScratch<int>(static_cast<std::size_t>(a.width) * a.height)),
        levels(MakeUnsetScratch<std::uint8_t>(static_cast<std::size_t>(a.width) * a.height)),
        count(static_cast<std::size_t>(a.height), 0) {
    ForEachRowInBands(a.height, [&](int y) {
      std::uint8_t* row = a.rows[y];
      const std::size_t first = static_cast<std::size_t>(y) * width;
      int n = 0;
      for (int px = 0; px < width; ++px) {
        const int level = row[px] & kLevelBits;
        if (level == 0) continue;
        x[first + n] = px;
        levels[first + n++] = static_cast<std::uint8_t>(level);
        row[px] = static_cast<std::uint8_t>(row[px] & ~kLevelBits);
      }
      count[y] = n;
    });
  }

  bool Any() const {
    return std::any_of(count.begin(), count.end(), [](int n) { return n > 0; });
  }

  // Takes one level off every pixel of row y and drops those left without one.
  void LowerLevels(int y) {
    const std::size_t first = static_cast<std::size_t>(y) * width;
    int kept = 0;
    for (int i = 0; i < count[y]; ++i) {
      if (--levels[first + i] == 0) continue;
      x[first + kept] = x[first + i];
      levels[first + kept++] = levels[first + i];
    }
    count[y] = kept;
  }
};

}  // namespace

// Each round reads the image as the round before left it; a pixel with level L is smoothed in the first L
// rounds.
void EngineLevelSmooth(const RowView& s, const ConstRowView& b, const RowView& a) {
  LevelledPixels pixels(a);
  while (pixels.Any()) {
    const OrientedSmoother before(s);
    ForEachRowInBands(s.height, [&](int y) {
      // Neighbouring pixels with a level are smoothed as one span.
      const int* x = &pixels.x[static_cast<std::size_t>(y) * s.width];
      for (int i = 0; i < pixels.count[y];) {
        int spanEnd = i + 1;
        while (spanEnd < pixels.count[y] && x[spanEnd] == x[spanEnd - 1] + 1) ++spanEnd;
        before.SmoothSpan(y, x[i], x[spanEnd - 1] + 1, b.rows[y], s.rows[y]);
        i = spanEnd;
      }
      pixels.LowerLevels(y);
    });
  }
}

}  // namespace sarn::engine
