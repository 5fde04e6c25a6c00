#include "Binarization.h"

#include <algorithm>

#include "../Allocation.h"
#include "ForegroundMask.h"
#include "RowBandLoop.h"
#include "ScratchImage.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

constexpr int kRidge = 0;
constexpr int kValley = 255;
// A 3 x 3 sum of a binary image strictly between these holds both colours.
constexpr int kEdgeSumLow = 8;
constexpr int kEdgeSumHigh = 2287;
constexpr int kMajoritySum = 1152;  // fewer than 5 valley pixels

// Local means of an image over one window radius, all taken before anything is written.
ScratchVector<int> LocalMeans(const ConstRowView& image, int radius) {
  ScratchVector<int> means(static_cast<std::size_t>(image.width) * image.height);
  ForEachWindowSumOfSmallRows<1>(
      image.width, image.height, radius, 255,
      [&](int y, auto* values) { WidenRow(image.rows[y], image.width, values); },
      [&](int x, int y, const WindowValues<1>& sum, std::int64_t count) {
        means[static_cast<std::size_t>(y) * image.width + x] = static_cast<int>(sum[0] / count);
      });
  return means;
}

// The 3 x 3 sum around an interior pixel.
int NeighbourhoodSum(const ConstRowView& a, int x, int y) {
  int sum = 0;
  for (int ny = y - 1; ny <= y + 1; ++ny) {
    const std::uint8_t* row = a.rows[ny] + x;
    sum += row[-1] + row[0] + row[1];
  }
  return sum;
}

bool IsEdge(const ConstRowView& a, int x, int y) {
  const int sum = NeighbourhoodSum(a, x, y);
  return sum > kEdgeSumLow && sum < kEdgeSumHigh;
}

bool IsCountedInterior(const ConstRowView& b, int x, int y) {
  return x >= 1 && y >= 1 && x <= b.width - 2 && y <= b.height - 2 && (b(x, y) & kBackgroundBit) == 0;
}

std::array<int, 120> BuildEdgeDensityFactor() {
  constexpr int kFirst[33] = {100, 100, 100, 99, 99, 99, 98, 97, 96, 95, 95, 93, 92, 91, 90, 89, 88,
                              87,  86,  85,  84, 83, 82, 81, 80, 79, 79, 79, 78, 78, 78, 78, 78};
  std::array<int, 120> factor{};
  for (int k = 0; k <= 32; ++k) factor[k] = kFirst[k];
  for (int k = 33; k < 60; ++k) factor[k] = factor[60 - k];
  for (int k = 60; k < 120; ++k) factor[k] = factor[k - 60];
  return factor;
}

}  // namespace

void EngineBinarizeTwoMeans(const ConstRowView& s, const RowView& a, int radius1, int radius2) {
  const ScratchVector<int> m1 = LocalMeans(s, radius1);
  const ScratchVector<int> m2 = LocalMeans(s, radius2);
  ForEachRowInBands(s.height, [&](int y) {
    for (int x = 0; x < s.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
      a(x, y) = s(x, y) < (m1[i] + m2[i]) / 2 ? kRidge : kValley;
    }
  });
}

void EngineBinarizeLocalMean(const RowView& s, int radius) {
  const ScratchVector<int> mean = LocalMeans(s, radius);
  ForEachRowInBands(s.height, [&](int y) {
    for (int x = 0; x < s.width; ++x) {
      s(x, y) = s(x, y) < mean[static_cast<std::size_t>(y) * s.width + x] ? kRidge : kValley;
    }
  });
}

void EngineAdaptiveBinarize(const RowView& s, const ConstRowView& density, const AdaptiveBinarizeSettings& settings) {
  const ScratchVector<int> small = LocalMeans(s, settings.smallRadius);
  const ScratchVector<int> middle = LocalMeans(s, settings.middleRadius);
  const ScratchVector<int> large = LocalMeans(s, settings.largeRadius);
  ForEachRowInBands(s.height, [&](int y) {
    for (int x = 0; x < s.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
      const int d = density(x, y);
      int mean = middle[i];  // every density falls in one range at least; the last test that holds wins
      if (d >= settings.denseThreshold) mean = small[i];
      if (d >= settings.sparseThreshold && d <= settings.denseThreshold - 1) mean = middle[i];
      if (d <= settings.sparseThreshold - 1) mean = large[i];
      s(x, y) = s(x, y) < mean ? kRidge : kValley;
    }
  });
}

const std::array<int, 120>& EdgeDensityFactor() {
  static const std::array<int, 120> factor = BuildEdgeDensityFactor();
  return factor;
}

void EngineEdgeDensity(const RowView& a, const ConstRowView& b, int radius) {
  ScratchImage before(a);
  const ConstRowView binary = before.view();
  const std::array<int, 120>& factor = EdgeDensityFactor();
  ForEachWindowSumOfSmallRows<2>(
      a.width, a.height, radius, 1,
      [&](int y, auto* values) {
        for (int x = 0; x < a.width; ++x) {
          const bool counted = IsCountedInterior(b, x, y);
          values[2 * x] = counted ? 1 : 0;
          values[2 * x + 1] = counted && IsEdge(binary, x, y) ? 1 : 0;
        }
      },
      [&](int x, int y, const WindowValues<2>& sums, std::int64_t) {
        if (sums[0] == 0) {
          a(x, y) = 0;
          return;
        }
        const std::int64_t v = sums[1] * 255 / sums[0];
        const int code = b(x, y) & 0x7F;
        a(x, y) = static_cast<std::uint8_t>(code < 120 ? v * factor[code] / 100 : v);
      });
}

int EngineEdgeRatio(const ConstRowView& a, const ConstRowView& b) {
  // Counted and edge pixels of every interior row, added up afterwards.
  const int interiorRows = std::max(0, a.height - 2);
  ScratchVector<std::int64_t> rowCounts(static_cast<std::size_t>(interiorRows) * 2, 0);
  ForEachRowInBands(interiorRows, [&](int interiorRow) {
    const int y = interiorRow + 1;
    std::int64_t* counts = &rowCounts[static_cast<std::size_t>(interiorRow) * 2];
    for (int x = 1; x <= a.width - 2; ++x) {
      if (!IsCountedInterior(b, x, y)) continue;
      ++counts[0];
      if (IsEdge(a, x, y)) ++counts[1];
    }
  });
  std::int64_t counted = 0;
  std::int64_t edges = 0;
  for (int row = 0; row < interiorRows; ++row) {
    counted += rowCounts[static_cast<std::size_t>(row) * 2];
    edges += rowCounts[static_cast<std::size_t>(row) * 2 + 1];
  }
  return counted == 0 ? 0 : static_cast<std::uint8_t>(edges * 255 / counted);
}

void EngineMajority3(const RowView& s) {
  const ScratchImage before(s);
  ForEachRowInBands(s.height - 2, [&](int interiorRow) {
    const int y = interiorRow + 1;
    for (int x = 1; x <= s.width - 2; ++x) {
      s(x, y) = NeighbourhoodSum(before.view(), x, y) < kMajoritySum ? kRidge : kValley;
    }
  });
  for (int x = 0; x < s.width; ++x) {
    s(x, 0) = kValley;
    s(x, s.height - 1) = kValley;
  }
  for (int y = 0; y < s.height; ++y) {
    s(0, y) = kValley;
    s(s.width - 1, y) = kValley;
  }
}

}  // namespace sarn::engine
