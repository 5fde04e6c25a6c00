#include "Binarization.h"

#include <algorithm>

#include "../Allocation.h"
#include "ExactDivision.h"
#include "ForegroundMask.h"
#include "PassLimits.h"
#include "RowBandLoop.h"
#include "ScratchImage.h"
#include "WindowMeans.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

constexpr int kRidge = 0;
constexpr int kValley = 255;
// A 3 x 3 sum of a binary image strictly between these holds both colours.
constexpr int kEdgeSumLow = 8;
constexpr int kEdgeSumHigh = 2287;
constexpr int kMajoritySum = 1152;  // fewer than 5 valley pixels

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

// The two values of every position of row y for the edge density: whether it is a counted interior pixel, and
// whether it is also an edge.
template <typename Sum>
void FillEdgeRow(const ConstRowView& binary, const ConstRowView& b, int y, Sum* values) {
  const int width = binary.width;
  std::fill(values, values + 2 * static_cast<std::size_t>(width), Sum{0});
  if (y < 1 || y > binary.height - 2) return;
  const std::uint8_t* above = binary.rows[y - 1];
  const std::uint8_t* centre = binary.rows[y];
  const std::uint8_t* below = binary.rows[y + 1];
  const std::uint8_t* codes = b.rows[y];
  for (int x = 1; x <= width - 2; ++x) {
    const int sum = above[x - 1] + above[x] + above[x + 1] + centre[x - 1] + centre[x] + centre[x + 1] +
                    below[x - 1] + below[x] + below[x + 1];
    // 0 or 1 each, combined without branches so that the loop vectorises.
    const int counted = (codes[x] & kBackgroundBit) == 0 ? 1 : 0;
    const int edge = (sum > kEdgeSumLow ? 1 : 0) & (sum < kEdgeSumHigh ? 1 : 0);
    values[2 * x] = static_cast<Sum>(counted);
    values[2 * x + 1] = static_cast<Sum>(counted & edge);
  }
}

// The dividers for edges * 255 / counted of the edge density windows, one for every count a window can hold.
// Windows of more positions than kMostTabled divide plainly: their table would take longer to build than the
// divisions it saves.
class EdgeShareDividers {
 public:
  static constexpr std::int64_t kMostTabled = 1 << 16;

  EdgeShareDividers(int width, int height, int radius) {
    const int side = 2 * ClampRadius(radius) + 1;
    const std::int64_t mostCounted = static_cast<std::int64_t>(std::min(side, width)) * std::min(side, height);
    if (mostCounted <= 0 || mostCounted > kMostTabled) return;
    byCount_.resize(static_cast<std::size_t>(mostCounted) + 1);
    for (std::size_t d = 1; d < byCount_.size(); ++d) {
      byCount_[d] = ExactDivider(static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(255 * d));
    }
  }
  // The divider of every count, or null where they divide plainly.
  const ExactDivider* Table() const { return byCount_.empty() ? nullptr : byCount_.data(); }

 private:
  ScratchVector<ExactDivider> byCount_;
};

// edges * 255 / counted, edges in 0..counted, counted >= 1, with the dividers of EdgeShareDividers::Table.
std::int64_t EdgeShare(const ExactDivider* byCount, std::int64_t edges, std::int64_t counted) {
  if (byCount == nullptr) return edges * 255 / counted;
  return byCount[static_cast<std::size_t>(counted)](static_cast<std::uint32_t>(edges * 255));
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
  const ScratchVector<std::uint8_t> m1 = ByteLocalMeans(s, radius1);
  const ScratchVector<std::uint8_t> m2 = ByteLocalMeans(s, radius2);
  ForEachRowInBands(s.height, [&](int y) {
    const std::size_t start = static_cast<std::size_t>(y) * s.width;
    const std::uint8_t* mean1 = &m1[start];
    const std::uint8_t* mean2 = &m2[start];
    const std::uint8_t* in = s.rows[y];
    std::uint8_t* out = a.rows[y];
    for (int x = 0, width = s.width; x < width; ++x) {
      out[x] = static_cast<std::uint8_t>(in[x] < (mean1[x] + mean2[x]) / 2 ? kRidge : kValley);
    }
  });
}

void EngineBinarizeLocalMean(const RowView& s, int radius) {
  const ScratchVector<std::uint8_t> mean = ByteLocalMeans(s, radius);
  ForEachRowInBands(s.height, [&](int y) {
    const std::uint8_t* rowMean = &mean[static_cast<std::size_t>(y) * s.width];
    std::uint8_t* row = s.rows[y];
    for (int x = 0, width = s.width; x < width; ++x) row[x] = row[x] < rowMean[x] ? kRidge : kValley;
  });
}

void EngineAdaptiveBinarize(const RowView& s, const ConstRowView& density, const AdaptiveBinarizeSettings& settings) {
  const ScratchVector<std::uint8_t> small = ByteLocalMeans(s, settings.smallRadius);
  const ScratchVector<std::uint8_t> middle = ByteLocalMeans(s, settings.middleRadius);
  const ScratchVector<std::uint8_t> large = ByteLocalMeans(s, settings.largeRadius);
  ForEachRowInBands(s.height, [&](int y) {
    // Locals, which the byte stores cannot alias.
    const int dense = settings.denseThreshold;
    const int sparse = settings.sparseThreshold;
    const std::size_t start = static_cast<std::size_t>(y) * s.width;
    const std::uint8_t* smallMean = &small[start];
    const std::uint8_t* middleMean = &middle[start];
    const std::uint8_t* largeMean = &large[start];
    const std::uint8_t* rowDensity = density.rows[y];
    std::uint8_t* row = s.rows[y];
    for (int x = 0, width = s.width; x < width; ++x) {
      // All three means are read, so that the choice is a select the compiler vectorises.
      const int d = rowDensity[x];
      const int smallValue = smallMean[x];
      const int middleValue = middleMean[x];
      const int largeValue = largeMean[x];
      int mean = middleValue;  // every density falls in one range at least; the last test that holds wins
      mean = d >= dense ? smallValue : mean;
      mean = d >= sparse && d <= dense - 1 ? middleValue : mean;
      mean = d <= sparse - 1 ? largeValue : mean;
      row[x] = row[x] < mean ? kRidge : kValley;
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
  const EdgeShareDividers byCounted(a.width, a.height, radius);
  ForEachWindowSumRowOfSmallRows<2>(
      a.width, a.height, radius, 1, [&](int y, auto* values) { FillEdgeRow(binary, b, y, values); },
      [&](int y, const auto& sums) {
        // Everything the loop reads is held in locals: the byte stores could otherwise alias it.
        std::uint8_t* out = a.rows[y];
        const std::uint8_t* codes = b.rows[y];
        const int* percent = factor.data();
        const ExactDivider* byCount = byCounted.Table();
        sums.ForEachPosition([out, codes, percent, byCount](int x, const auto* left, const auto* right) {
          const std::int64_t counted = right[0] - left[0];
          if (counted == 0) {
            out[x] = 0;
            return;
          }
          // share is 0..255 and the factors 0..100: 32 unsigned bits divide by 100 at less cost.
          const auto share = static_cast<std::uint32_t>(EdgeShare(byCount, right[1] - left[1], counted));
          const int code = codes[x] & 0x7F;
          out[x] = static_cast<std::uint8_t>(code < 120 ? share * static_cast<std::uint32_t>(percent[code]) / 100 : share);
        });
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
