#include "MinutiaFilter.h"

#include <algorithm>
#include <cstdlib>

#include "MinutiaDetection.h"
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

int DistanceSquared(const MinutiaList& m, int i, int j) {
  const int dx = m.x[i] - m.x[j];
  const int dy = m.y[i] - m.y[j];
  return dx * dx + dy * dy;
}

void MarkCrowded(MinutiaList& m) {
  for (int i = 0; i < m.Count(); ++i) {
    int neighbours = 0;
    for (int j = 0; j < m.Count(); ++j) {
      if (j != i && std::abs(m.y[i] - m.y[j]) < kCrowdRows && DistanceSquared(m, i, j) < kCrowdDistanceSquared) {
        ++neighbours;
      }
    }
    if (neighbours > kCrowdLimit) m.direction[i] = kRemovedCrowded;
  }
}

void MarkOppositePairs(MinutiaList& m) {
  for (int i = 0; i < m.Count(); ++i) {
    for (int j = 0; j < m.Count(); ++j) {
      if (std::abs(m.y[i] - m.y[j]) >= kPairRows) continue;
      if (i == j || m.direction[i] < 0 || m.direction[j] < 0) continue;
      const int d2 = DistanceSquared(m, i, j);
      const bool bothForks = m.type[i] == kMinutiaBifurcation && m.type[j] == kMinutiaBifurcation;
      if (d2 >= kPairDistanceSquared || !(bothForks || d2 < kCloseDistanceSquared)) continue;
      const int dd = ((m.direction[i] - m.direction[j]) % kFullTurn + kFullTurn) % kFullTurn;
      if (std::abs(dd - 120) < kOppositeTolerance) {
        m.direction[i] = kRemovedOppositePair;
        m.direction[j] = kRemovedOppositePair;
      }
    }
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

void MarkNearBackground(const ConstRowView& b, MinutiaList& m) {
  for (int i = 0; i < m.Count(); ++i) {
    if (m.direction[i] >= 0 && NearBackground(b, m.x[i], m.y[i])) m.direction[i] = kRemovedNearBackground;
  }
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

void MarkLowContrast(const ConstRowView& source, MinutiaList& m) {
  Patch work{};
  for (int i = 0; i < m.Count(); ++i) {
    if (m.direction[i] < 0) continue;
    Patch patch = SamplePatch(source, m.x[i], m.y[i], m.direction[i]);
    EngineSmoothPatch(patch, work);
    if (EnginePatchContrastLow(patch)) m.direction[i] = kRemovedLowContrast;
  }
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
  MarkCrowded(minutiae);
  if (settings.removeOppositePairs) MarkOppositePairs(minutiae);
  MarkNearBackground(b, minutiae);
  if (settings.goodImage && source.rows != nullptr) MarkLowContrast(source, minutiae);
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
