// Sums over the part of a centred (2r+1) x (2r+1) window that lies inside a width x height area, for every
// position. Column sums follow the window down the rows and prefix sums run along each row, so the cost per
// position does not depend on the radius. Every windowed pass of the engine but the 3 x 3 smoothing goes through
// this routine, split into row bands: the sums are integers, so they are the same whichever rows a band starts
// from. The passes take the sums a row at a time (WindowSumRow) or, simpler and slower, a position at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

#include "../Allocation.h"
#include "PassLimits.h"
#include "RowBandLoop.h"

namespace sarn::engine {

template <std::size_t N>
using WindowValues = std::array<std::int64_t, N>;

namespace window_detail {

// Adds one row of values to the column sums, or takes it out again: flat loops the compiler can vectorise.
template <typename Sum>
void AddRow(Sum* column, const Sum* values, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) column[i] += values[i];
}
template <typename Sum>
void SubtractRow(Sum* column, const Sum* values, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) column[i] -= values[i];
}

// Runs the prefix sums over the column sums: prefix[i + N] = prefix[i] + column[i]. Each sum waits for the one
// before it, so with one value per position the two halves of the row run side by side, the second from zero,
// and then take the first half's total: the same integers, with two additions in flight.
template <std::size_t N, typename Sum>
void PrefixRow(const Sum* column, Sum* prefix, std::size_t n) {
  if constexpr (N == 1) {
    const std::size_t split = n / 2;
    Sum* second = prefix + split + 1;  // second[i]: column[split] + ... + column[split + i], then the prefix
    Sum first = prefix[0];
    Sum partial = 0;
    for (std::size_t i = 0; i < split; ++i) {
      first += column[i];
      prefix[i + 1] = first;
      partial += column[split + i];
      second[i] = partial;
    }
    for (std::size_t i = split; i < n - split; ++i) {  // the last value of an odd row
      partial += column[split + i];
      second[i] = partial;
    }
    const Sum firstTotal = prefix[split];
    for (std::size_t i = 0; i < n - split; ++i) second[i] += firstTotal;
  } else {
    for (std::size_t i = 0; i < n; ++i) prefix[i + N] = prefix[i] + column[i];
  }
}

// Adds the entering row and takes out the leaving one, and runs the prefix sums over the new column sums. The
// column update is a loop of its own: it vectorises, where the prefix sums carry each sum to the next.
template <std::size_t N, typename Sum>
void SlideAndPrefix(Sum* column, Sum* prefix, const Sum* entering, const Sum* leaving, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) column[i] += entering[i] - leaving[i];
  PrefixRow<N>(column, prefix, n);
}

}  // namespace window_detail

// One row of window sums, as prefix sums over the column sums of the rows the row's windows cover.
template <std::size_t N, typename Sum>
struct WindowSumRow {
  const Sum* prefix;  // prefix[x * N + c]: value c added over those rows and the columns left of x
  int width;
  int radius;
  std::int64_t rowsIn;  // rows of the window inside the area

  // Positions [InnerBegin, InnerEnd) have windows that reach neither side border (none when the area is
  // narrower than the window).
  int InnerBegin() const { return std::min(radius, width); }
  int InnerEnd() const { return std::max(InnerBegin(), width - radius); }
  int FirstColumn(int x) const { return std::max(0, x - radius); }
  int LastColumn(int x) const { return std::min(width - 1, x + radius); }
  // The sum of value c over the window of position x.
  Sum SumAt(int x, std::size_t c) const {
    return prefix[(static_cast<std::size_t>(LastColumn(x)) + 1) * N + c] -
           prefix[static_cast<std::size_t>(FirstColumn(x)) * N + c];
  }
  // The same for a position in [InnerBegin, InnerEnd).
  Sum InnerSumAt(int x, std::size_t c) const {
    return prefix[(static_cast<std::size_t>(x) + radius + 1) * N + c] - prefix[static_cast<std::size_t>(x - radius) * N + c];
  }
  // Calls visit(x, left, right) for every position x of the row in order, where value c of its window sums to
  // right[c] - left[c]: the windows inside the side borders take no clipping.
  template <typename Visit>
  void ForEachPosition(Visit&& visit) const {
    auto at = [&](int column) { return prefix + static_cast<std::size_t>(column) * N; };
    const int innerBegin = InnerBegin();
    const int innerEnd = InnerEnd();
    for (int x = 0; x < innerBegin; ++x) visit(x, at(FirstColumn(x)), at(LastColumn(x) + 1));
    for (int x = innerBegin; x < innerEnd; ++x) visit(x, at(x - radius), at(x + radius + 1));
    for (int x = innerEnd; x < width; ++x) visit(x, at(FirstColumn(x)), at(LastColumn(x) + 1));
  }
  std::int64_t CountAt(int x) const { return rowsIn * (LastColumn(x) - FirstColumn(x) + 1); }
};

// Calls visitRow(y, row) with the WindowSumRow<N, Sum> of every row [firstRow, endRow) in row order.
// fillRow(y, values) writes the N values of every position of row y, position x at values[x * N .. x * N + N - 1];
// it is called once per row the band's windows cover, and the rows inside the window are kept in a ring until
// they leave it, so fillRow must not depend on what visitRow writes. Sum is the type the values and all partial
// sums are kept in.
template <std::size_t N, typename Sum, typename FillRow, typename VisitRow>
void ForEachWindowSumRowOfBand(int width, int height, int r, int firstRow, int endRow, FillRow& fillRow,
                               VisitRow& visitRow) {
  const std::size_t rowValues = static_cast<std::size_t>(width) * N;  // N values per position, side by side
  // Column sums, and their prefix sums along the row: prefix at x holds the columns left of x.
  ScratchVector<Sum> column(rowValues, 0);
  ScratchVector<Sum> prefix(rowValues + N, 0);
  // The values of the rows inside the window: row y sits in slot y mod ringRows.
  const int ringRows = std::min(height, 2 * r + 2);
  // Every slot is filled before it is added in.
  const auto ring = MakeUnsetScratch<Sum>(static_cast<std::size_t>(ringRows) * rowValues);
  auto slotOf = [&](int y) { return &ring[static_cast<std::size_t>(y % ringRows) * rowValues]; };

  auto enterRow = [&](int y) {
    Sum* slot = slotOf(y);
    fillRow(y, slot);
    window_detail::AddRow(column.data(), slot, rowValues);
  };
  auto leaveRow = [&](int y) { window_detail::SubtractRow(column.data(), slotOf(y), rowValues); };

  int top = std::max(0, firstRow - r);  // first row held in the column sums
  int bottom = top - 1;                 // last row held
  for (int y = firstRow; y < endRow; ++y) {
    const int wantTop = std::max(0, y - r);
    const int wantBottom = std::min(height - 1, y + r);
    if (top + 1 == wantTop && bottom + 1 == wantBottom) {
      // Away from the top and bottom one row leaves and one enters (a window of 2r + 1 rows leaves them in
      // different slots): one pass over the columns updates them and their prefix sums.
      const Sum* leaving = slotOf(top++);
      Sum* entering = slotOf(++bottom);
      fillRow(bottom, entering);
      window_detail::SlideAndPrefix<N, Sum>(column.data(), prefix.data(), entering, leaving, rowValues);
    } else {
      while (top < wantTop) leaveRow(top++);
      while (bottom < wantBottom) enterRow(++bottom);
      window_detail::PrefixRow<N>(column.data(), prefix.data(), rowValues);
    }
    const WindowSumRow<N, Sum> row{prefix.data(), width, r, wantBottom - wantTop + 1};
    visitRow(y, row);
  }
}

// Calls visit(x, y, sums, count) for every position of one row, where sums adds the values of the window's
// positions inside the area and count is their number.
template <std::size_t N, typename Sum, typename Visit>
void ForEachWindowSumOfRow(int y, const WindowSumRow<N, Sum>& row, Visit& visit) {
  auto visitClipped = [&](int x) {
    WindowValues<N> sums;
    for (std::size_t c = 0; c < N; ++c) sums[c] = row.SumAt(x, c);
    visit(x, y, sums, row.CountAt(x));
  };
  const int innerBegin = row.InnerBegin();
  const int innerEnd = row.InnerEnd();
  const std::int64_t innerCount = row.rowsIn * (2 * static_cast<std::int64_t>(row.radius) + 1);
  for (int x = 0; x < innerBegin; ++x) visitClipped(x);
  for (int x = innerBegin; x < innerEnd; ++x) {
    WindowValues<N> sums;
    for (std::size_t c = 0; c < N; ++c) sums[c] = row.InnerSumAt(x, c);
    visit(x, y, sums, innerCount);
  }
  for (int x = innerEnd; x < row.width; ++x) visitClipped(x);
}

// ForEachWindowSumOfRow for every row [firstRow, endRow) in row order; fillRow and Sum as for
// ForEachWindowSumRowOfBand.
template <std::size_t N, typename FillRow, typename Visit, typename Sum>
void ForEachWindowSumOfRowBand(int width, int height, int r, int firstRow, int endRow, FillRow& fillRow,
                               Visit& visit) {
  auto visitRow = [&](int y, const WindowSumRow<N, Sum>& row) { ForEachWindowSumOfRow<N, Sum>(y, row, visit); };
  ForEachWindowSumRowOfBand<N, Sum>(width, height, r, firstRow, endRow, fillRow, visitRow);
}

// ForEachWindowSumOfRowBand over all rows, on the calling thread.
template <std::size_t N, typename FillRow, typename Visit, typename Sum = std::int64_t>
void ForEachWindowSumOfRows(int width, int height, int radius, FillRow fillRow, Visit visit) {
  if (width <= 0 || height <= 0) return;
  ForEachWindowSumOfRowBand<N, FillRow, Visit, Sum>(width, height, ClampRadius(radius), 0, height, fillRow, visit);
}

namespace window_detail {

// The most rows a band of windowed rows takes.
inline constexpr int kMostBandRows = 32;
// Windows taller than this go through ColumnTotals: below it, the three hand-overs of the totals cost more than
// the bands' adding up of the rows above them.
inline constexpr int kTallestBandedWindow = 2 * kMostBandRows;

// Running totals down the columns: row y holds the values of rows 0..y-1 added up, so the column sums of the rows
// [top, bottom] are row bottom + 1 less row top. Each row's values are filled once, where the bands of a tall
// window would each fill and add up the window's rows above their first.
template <std::size_t N, typename Sum>
class ColumnTotals {
 public:
  template <typename FillRow>
  ColumnTotals(int width, int height, FillRow& fillRow)
      : rowValues_(static_cast<std::size_t>(width) * N),
        totals_(MakeUnsetScratch<Sum>((static_cast<std::size_t>(height) + 1) * rowValues_)) {
    std::fill(Row(0), Row(0) + rowValues_, Sum{0});
    ForEachRowInBands(height, [&](int y) { fillRow(y, Row(y + 1)); });
    // The totals run down each column on their own: the columns are shared out a cache line's worth at a time.
    constexpr std::size_t kChunk = 64 / sizeof(Sum);
    const int chunks = static_cast<int>((rowValues_ + kChunk - 1) / kChunk);
    core::ForEachRowBand(chunks, 1, [&](int first, int end) {
      const std::size_t begin = static_cast<std::size_t>(first) * kChunk;
      const std::size_t stop = std::min(rowValues_, static_cast<std::size_t>(end) * kChunk);
      for (int y = 1; y <= height; ++y) AddRow(Row(y) + begin, Row(y - 1) + begin, stop - begin);
    });
  }

  // column[i] = the values i of the rows [top, bottom] added up.
  void ColumnSums(int top, int bottom, Sum* column) const {
    const Sum* below = Row(bottom + 1);
    const Sum* above = Row(top);
    for (std::size_t i = 0; i < rowValues_; ++i) column[i] = below[i] - above[i];
  }

 private:
  Sum* Row(int y) const { return totals_.get() + static_cast<std::size_t>(y) * rowValues_; }

  std::size_t rowValues_;
  UnsetScratch<Sum> totals_;
};

// ForEachWindowSumRowOfBand's calls for windows taller than kTallestBandedWindow, from the column totals.
template <std::size_t N, typename Sum, typename FillRow, typename VisitRow>
void ForEachTallWindowSumRow(int width, int height, int r, FillRow& fillRow, VisitRow& visitRow) {
  const ColumnTotals<N, Sum> totals(width, height, fillRow);
  const std::size_t rowValues = static_cast<std::size_t>(width) * N;
  core::ForEachRowBand(height, kMinBandRows, [&](int first, int end) {
    const auto column = MakeUnsetScratch<Sum>(rowValues);
    ScratchVector<Sum> prefix(rowValues + N, 0);
    for (int y = first; y < end; ++y) {
      const int top = std::max(0, y - r);
      const int bottom = std::min(height - 1, y + r);
      totals.ColumnSums(top, bottom, column.get());
      PrefixRow<N>(column.get(), prefix.data(), rowValues);
      visitRow(y, WindowSumRow<N, Sum>{prefix.data(), width, r, bottom - top + 1});
    }
  });
}

}  // namespace window_detail

// ForEachWindowSumRowOfBand over all rows, split into row bands across the shared pool (RowBandLoop.h): visitRow
// must write nothing but the outputs of its own row. Each band fills the rows its windows need: a band is a
// window high, within limits that keep the bands of the widest windows many enough to share. Windows taller than
// that take their column sums from running totals instead, which fill each row once.
template <std::size_t N, typename Sum, typename FillRow, typename VisitRow>
void ForEachWindowSumRowInBands(int width, int height, int radius, FillRow& fillRow, VisitRow& visitRow) {
  if (width <= 0 || height <= 0) return;
  const int r = ClampRadius(radius);
  if (2 * r + 1 > window_detail::kTallestBandedWindow) {
    return window_detail::ForEachTallWindowSumRow<N, Sum>(width, height, r, fillRow, visitRow);
  }
  const int bandRows = std::clamp(2 * r + 1, kMinBandRows, window_detail::kMostBandRows);
  core::ForEachRowBand(height, bandRows, [&](int first, int end) {
    ForEachWindowSumRowOfBand<N, Sum>(width, height, r, first, end, fillRow, visitRow);
  });
}

// Whether values in 0..maxValue keep every partial sum (at most maxValue x width x height) within 32 bits.
inline bool WindowSumsFit32(int width, int height, std::int64_t maxValue) {
  return width > 0 && height > 0 &&
         maxValue * width * height <= std::numeric_limits<std::int32_t>::max();
}

// ForEachWindowSumRowInBands for values in 0..maxValue: where WindowSumsFit32, the values and sums are kept in
// int32_t, which halves the memory the ring and the sums take and lets the row updates work on more lanes at
// once; otherwise in int64_t. fillRow(y, values) and visitRow(y, row) must accept both types (generic lambdas).
template <std::size_t N, typename FillRow, typename VisitRow>
void ForEachWindowSumRowOfSmallRows(int width, int height, int radius, std::int64_t maxValue, FillRow fillRow,
                                    VisitRow visitRow) {
  if (WindowSumsFit32(width, height, maxValue)) {
    ForEachWindowSumRowInBands<N, std::int32_t>(width, height, radius, fillRow, visitRow);
  } else {
    ForEachWindowSumRowInBands<N, std::int64_t>(width, height, radius, fillRow, visitRow);
  }
}

// The same, calling visit(x, y, sums, count) for every position as ForEachWindowSumOfRowBand does: visit must
// write nothing but the outputs of its own position. The sums handed to visit are the same either way.
template <std::size_t N, typename FillRow, typename Visit>
void ForEachWindowSumOfSmallRows(int width, int height, int radius, std::int64_t maxValue, FillRow fillRow,
                                 Visit visit) {
  auto visitRow = [&](int y, const auto& row) {
    using Sum = std::remove_cvref_t<decltype(*row.prefix)>;
    ForEachWindowSumOfRow<N, Sum>(y, row, visit);
  };
  ForEachWindowSumRowOfSmallRows<N>(width, height, radius, maxValue, fillRow, visitRow);
}

// Row values for a window over one byte per position.
template <typename Sum>
void WidenRow(const std::uint8_t* row, int width, Sum* values) {
  for (int x = 0; x < width; ++x) values[x] = row[x];
}

// The same with the values given per position: valueAt(x, y) returns WindowValues<N> and is called once per
// position, under the same rule as fillRow.
template <std::size_t N, typename ValueAt, typename Visit>
void ForEachWindowSum(int width, int height, int radius, ValueAt valueAt, Visit visit) {
  auto fillRow = [&](int y, std::int64_t* values) {
    for (int x = 0; x < width; ++x) {
      const WindowValues<N> v = valueAt(x, y);
      std::copy(v.begin(), v.end(), values + static_cast<std::size_t>(x) * N);
    }
  };
  ForEachWindowSumOfRows<N>(width, height, radius, fillRow, visit);
}

}  // namespace sarn::engine
