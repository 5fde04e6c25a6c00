#include "MinutiaFilter.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "../Allocation.h"
#include "MinutiaDetection.h"
#include "RowBandLoop.h"
#include "engine/EngineGeometry.h"

namespace sarn::engine {
namespace {

constexpr int kCrowdRows = 16;
constexpr int kCrowdDistanceSquared = 196;
constexpr int kCrowdLimit = 5;
constexpr int kPairRows = 11;
constexpr int kPairDistanceSquared = 36;
constexpr int kCloseDistanceSquared = 4;
constexpr int kOppositeTolerance = 19;
constexpr int kBorderMargin = 10;
constexpr int kFullTurn = 240;
constexpr int kPatchHalf = kPatchSide / 2;
constexpr int kEntriesPerBand = 4;  // the fewest entries a band of the per-entry tests takes: each is some work

int DistanceSquared(const MinutiaList& m, int i, int j) {
  const int dx = m.x[i] - m.x[j];
  const int dy = m.y[i] - m.y[j];
  return dx * dx + dy * dy;
}

// The list's entries sorted by row (ties in list order), to find the entries a few rows from one without going
// through the whole list.
class RowOrder {
 public:
  explicit RowOrder(const MinutiaList& m)
      : order_(static_cast<std::size_t>(m.Count())), rows_(static_cast<std::size_t>(m.Count())) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int i, int j) { return m.y[i] < m.y[j]; });
    for (std::size_t p = 0; p < order_.size(); ++p) rows_[p] = m.y[order_[p]];
  }

  // Calls visit(j) for every entry j whose row differs from y by less than `rows`.
  template <typename Visit>
  void ForEachWithin(int y, int rows, Visit visit) const {
    const std::int64_t above = static_cast<std::int64_t>(y) - rows;
    const std::int64_t below = static_cast<std::int64_t>(y) + rows;
    for (auto p = std::upper_bound(rows_.begin(), rows_.end(), above); p != rows_.end() && *p < below; ++p) {
      visit(order_[static_cast<std::size_t>(p - rows_.begin())]);
    }
  }

 private:
  ScratchVector<int> order_;
  ScratchVector<std::int32_t> rows_;
};

// The count of close neighbours reads no direction, so the entries can be marked as they are counted.
void MarkCrowded(MinutiaList& m, const RowOrder& rows) {
  for (int i = 0; i < m.Count(); ++i) {
    int neighbours = 0;
    rows.ForEachWithin(m.y[i], kCrowdRows, [&](int j) {
      if (j != i && DistanceSquared(m, i, j) < kCrowdDistanceSquared) ++neighbours;
    });
    if (neighbours > kCrowdLimit) m.direction[i] = kRemovedCrowded;
  }
}

// Whether entry j, still kept, forms an opposite pair with entry i, fewer than kPairRows rows away.
bool OppositePartners(const MinutiaList& m, int i, int j) {
  if (m.direction[j] < 0) return false;
  const int d2 = DistanceSquared(m, i, j);
  const bool bothForks = m.type[i] == kMinutiaBifurcation && m.type[j] == kMinutiaBifurcation;
  if (d2 >= kPairDistanceSquared || !(bothForks || d2 < kCloseDistanceSquared)) return false;
  const int dd = ((m.direction[i] - m.direction[j]) % kFullTurn + kFullTurn) % kFullTurn;
  return std::abs(dd - 120) < kOppositeTolerance;
}

// Every ordered pair (i, j) in list order, both still kept, removes both when they are opposite partners. The test
// is symmetric and a direction only ever changes to a removal mark, so a pair with j < i was settled when it
// came as (j, i); and once i has a partner it is removed. Each kept i thus loses, with itself, its
// lowest-numbered partner j > i among the entries kept when its turn comes.
void MarkOppositePairs(MinutiaList& m, const RowOrder& rows) {
  for (int i = 0; i < m.Count(); ++i) {
    if (m.direction[i] < 0) continue;
    int partner = m.Count();
    rows.ForEachWithin(m.y[i], kPairRows, [&](int j) {
      if (j > i && j < partner && OppositePartners(m, i, j)) partner = j;
    });
    if (partner == m.Count()) continue;
    m.direction[i] = kRemovedOppositePair;
    m.direction[partner] = kRemovedOppositePair;
  }
}

bool NearBackground(const ConstRowView& b, int x, int y) {
  if (x < kBorderMargin || x + kBorderMargin >= b.width || y < kBorderMargin || y + kBorderMargin >= b.height) {
    return true;
  }
  for (int ny = y - kBorderMargin; ny <= y + kBorderMargin; ++ny) {
    for (int nx = x - kBorderMargin; nx <= x + kBorderMargin; ++nx) {
      if ((b(nx, ny) & kBackgroundBit) != 0) return true;
    }
  }
  return false;
}

// The 30 x 30 patch of the source around a minutia, its columns along the minutia's direction.
Patch SamplePatch(const ConstRowView& source, int x, int y, int direction) {
  const int turned = (kFullTurn - direction) % kFullTurn;
  const std::int64_t s = EngineSineTable()[turned];
  const std::int64_t c = EngineCosineTable()[turned];
  Patch patch{};
  for (int r = 0; r < kPatchSide; ++r) {
    for (int k = 0; k < kPatchSide; ++k) {
      const int px = x + static_cast<int>(((k - kPatchHalf) * c + (r - kPatchHalf) * s) / kEngineTrigScale);
      const int py = y + static_cast<int>(((r - kPatchHalf) * c - (k - kPatchHalf) * s) / kEngineTrigScale);
      patch[r][k] = source.Contains(px, py) ? source(px, py) : 255;
    }
  }
  return patch;
}

bool LowContrastAround(const ConstRowView& source, int x, int y, int direction) {
  Patch patch = SamplePatch(source, x, y, direction);
  Patch work{};
  EngineSmoothPatch(patch, work);
  return EnginePatchContrastLow(patch);
}

// The tests that read one entry only and change only its own direction, entry by entry in bands: first near the
// background, then, for the entries still kept, low contrast in `source` when it is given.
void MarkEachOnItsOwn(const ConstRowView& source, const ConstRowView& b, MinutiaList& m) {
  core::ForEachRowBand(m.Count(), kEntriesPerBand, [&](int first, int end) {
    for (int i = first; i < end; ++i) {
      if (m.direction[i] < 0) continue;
      if (NearBackground(b, m.x[i], m.y[i])) {
        m.direction[i] = kRemovedNearBackground;
      } else if (source.rows != nullptr && LowContrastAround(source, m.x[i], m.y[i], m.direction[i])) {
        m.direction[i] = kRemovedLowContrast;
      }
    }
  });
}

}  // namespace

void EngineSmoothPatch(Patch& patch, Patch& work) {
  for (int r = 1; r <= kPatchSide - 2; ++r) {
    for (int k = 1; k <= kPatchSide - 2; ++k) {
      int sum = 0;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dk = -1; dk <= 1; ++dk) sum += patch[r + dr][k + dk];
      work[r][k] = sum / 9;
    }
  }
  for (int k = 1; k < kPatchSide; ++k) {
    work[0][k] = work[1][k];
    work[kPatchSide - 1][k] = work[kPatchSide - 2][k];
  }
  for (int r = 0; r < kPatchSide; ++r) {
    work[r][0] = work[r][1];
    work[r][kPatchSide - 1] = work[r][kPatchSide - 2];
  }
  patch = work;
  work = Patch{};
}

bool EnginePatchContrastLow(const Patch& patch) {
  Patch d{};
  std::int64_t total = 0;
  for (int r = 0; r < kPatchSide - 1; ++r) {
    for (int k = 0; k < kPatchSide; ++k) {
      d[r][k] = std::abs(patch[r][k] - patch[r + 1][k]);
      total += d[r][k];
    }
  }
  const std::int64_t cap = 2 * (total / ((kPatchSide - 1) * kPatchSide));
  std::int64_t top = 0, bottom = 0, left = 0, right = 0;
  for (int r = 0; r < kPatchSide; ++r) {
    for (int k = 0; k < kPatchSide; ++k) {
      const std::int64_t v = std::min<std::int64_t>(d[r][k], cap);
      (r < kPatchHalf ? top : bottom) += v;
      (k < kPatchHalf ? left : right) += v;
    }
  }
  constexpr std::int64_t kHalfCells = kPatchSide * kPatchSide / 2;
  const std::int64_t halves[4] = {top * 100 / kHalfCells, bottom * 100 / kHalfCells, left * 100 / kHalfCells,
                                  right * 100 / kHalfCells};
  const std::int64_t sum = halves[0] + halves[1] + halves[2] + halves[3];
  return std::any_of(std::begin(halves), std::end(halves), [](std::int64_t h) { return h < 130; }) || sum < 760;
}

void EngineFilterMinutiae(const ConstRowView& source, const ConstRowView& b, MinutiaList& minutiae,
                          const MinutiaFilterSettings& settings) {
  const RowOrder rows(minutiae);
  MarkCrowded(minutiae, rows);
  if (settings.removeOppositePairs) MarkOppositePairs(minutiae, rows);
  MarkEachOnItsOwn(settings.goodImage ? source : ConstRowView{}, b, minutiae);
}

void EngineCompactMinutiae(MinutiaList& minutiae) {
  int kept = 0;
  for (int i = 0; i < minutiae.Count(); ++i) {
    if (minutiae.direction[i] < 0) continue;
    minutiae.Set(kept++, minutiae.Get(i));
  }
  minutiae.Truncate(kept);
}

}  // namespace sarn::engine
