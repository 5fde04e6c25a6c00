// Means of byte values over the windows of WindowSums.h, a row at a time: sum / count truncated, with every
// division done by an ExactDivider. A window of rowsIn rows and columns columns counts rowsIn * columns
// positions; the windows inside the side borders share one divisor per row, and a clipped one is divided in two
// steps, first by its columns (fixed per position) and then by its rows (fixed per row), which gives the same
// quotient because floor(floor(n / a) / b) = floor(n / (a * b)) for positive a and b.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "../Allocation.h"
#include "ExactDivision.h"
#include "PassLimits.h"
#include "RowView.h"
#include "WindowSums.h"

namespace sarn::engine {

class ByteWindowMeans {
 public:
  // The windows of the given radius over a width x height area of values 0..255.
  ByteWindowMeans(int width, int height, int radius);

  // means[x] := the mean of the window of every position x of the row.
  template <typename Sum>
  void Row(const WindowSumRow<1, Sum>& row, std::uint8_t* means) const {
    if constexpr (!std::is_same_v<Sum, std::int32_t>) {
      // Sums beyond 32 bits (areas of millions of positions): plain division.
      for (int x = 0; x < row.width; ++x) means[x] = static_cast<std::uint8_t>(row.SumAt(x, 0) / row.CountAt(x));
    } else {
      const auto rows = static_cast<std::uint32_t>(row.rowsIn);
      const ExactDivider byRows(rows, kMostValue * rows);
      const int innerBegin = row.InnerBegin();
      const int innerEnd = row.InnerEnd();
      for (int x = 0; x < innerBegin; ++x) means[x] = ClippedMean(row, x, byRows);
      if (innerBegin < innerEnd) {
        const std::uint32_t count = rows * static_cast<std::uint32_t>(2 * row.radius + 1);
        const ExactDivider byCount(count, kMostValue * count);
        const std::int32_t* right = row.prefix + (innerBegin + row.radius + 1);
        const std::int32_t* left = row.prefix + (innerBegin - row.radius);
        std::uint8_t* out = means + innerBegin;
        for (int i = 0; i < innerEnd - innerBegin; ++i) {
          out[i] = static_cast<std::uint8_t>(byCount(static_cast<std::uint32_t>(right[i] - left[i])));
        }
      }
      for (int x = innerEnd; x < row.width; ++x) means[x] = ClippedMean(row, x, byRows);
    }
  }

 private:
  static constexpr std::uint32_t kMostValue = 255;

  std::uint8_t ClippedMean(const WindowSumRow<1, std::int32_t>& row, int x, const ExactDivider& byRows) const {
    const auto sum = static_cast<std::uint32_t>(row.SumAt(x, 0));
    return static_cast<std::uint8_t>(byRows(byColumns_[static_cast<std::size_t>(x)](sum)));
  }

  // Per position: division by the columns of its window, for sums of windows up to the tallest.
  ScratchVector<ExactDivider> byColumns_;
};

// The window means of a byte image, all taken before anything is written; rows split into bands.
// Row y of the result starts at y * width.
ScratchVector<std::uint8_t> ByteLocalMeans(const ConstRowView& image, int radius);

}  // namespace sarn::engine
