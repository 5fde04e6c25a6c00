// Sums over the part of a centred (2r+1) x (2r+1) window that lies inside a width x height area, for every
// position. Column sums follow the window down the rows and prefix sums run along each row, so the cost per
// position does not depend on the radius. Every windowed pass of the engine goes through this routine, split into
// row bands: the sums are integers, so they are the same whichever rows a band starts from.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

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

// Adds the entering row and takes out the leaving one, and runs the prefix sums over the new column sums.
template <std::size_t N, typename Sum>
void SlideAndPrefix(Sum* column, Sum* prefix, const Sum* entering, const Sum* leaving, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    column[i] += entering[i] - leaving[i];
    prefix[i + N] = prefix[i] + column[i];
  }
}

}  // namespace window_detail

// Calls visit(x, y, sums, count) for every position of the rows [firstRow, endRow) in row order, where sums adds
// the values of the window's positions inside the area and count is their number. fillRow(y, values) writes the
// N values of every position of row y, position x at values[x * N .. x * N + N - 1]; it is called once per row
// the band's windows cover, and the rows inside the window are kept in a ring until they leave it, so fillRow
// must not depend on what visit writes. Sum is the type the values and all partial sums are kept in.
template <std::size_t N, typename FillRow, typename Visit, typename Sum>
void ForEachWindowSumOfRowBand(int width, int height, int r, int firstRow, int endRow, FillRow& fillRow,
                               Visit& visit) {
  const std::size_t rowValues = static_cast<std::size_t>(width) * N;  // N values per position, side by side
  // Column sums, and their prefix sums along the row: prefix at x holds the columns left of x.
  ScratchVector<Sum> column(rowValues, 0);
  ScratchVector<Sum> prefix(rowValues + N, 0);
  // The values of the rows inside the window: row y sits in slot y mod ringRows.
  const int ringRows = std::min(height, 2 * r + 2);
  ScratchVector<Sum> ring(static_cast<std::size_t>(ringRows) * rowValues);
  auto slotOf = [&](int y) { return &ring[static_cast<std::size_t>(y % ringRows) * rowValues]; };

  auto enterRow = [&](int y) {
    Sum* slot = slotOf(y);
    fillRow(y, slot);
    window_detail::AddRow(column.data(), slot, rowValues);
  };
  auto leaveRow = [&](int y) { window_detail::SubtractRow(column.data(), slotOf(y), rowValues); };
  // The sum over columns x0..x1 of the rows held.
  auto spanSum = [&](int x0, int x1) {
    WindowValues<N> sum;
    const Sum* right = &prefix[(static_cast<std::size_t>(x1) + 1) * N];
    const Sum* left = &prefix[static_cast<std::size_t>(x0) * N];
    for (std::size_t c = 0; c < N; ++c) sum[c] = right[c] - left[c];
    return sum;
  };
  // A position whose window the left or right border clips.
  auto visitClipped = [&](int x, int y, std::int64_t rowsIn) {
    const int x0 = std::max(0, x - r);
    const int x1 = std::min(width - 1, x + r);
    visit(x, y, spanSum(x0, x1), rowsIn * (x1 - x0 + 1));
  };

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
      for (std::size_t i = 0; i < rowValues; ++i) prefix[i + N] = prefix[i] + column[i];
    }
    const std::int64_t rowsIn = wantBottom - wantTop + 1;
    // Windows that reach neither side border (none when the image is narrower than the window).
    const int innerBegin = std::min(r, width);
    const int innerEnd = std::max(innerBegin, width - r);
    const std::int64_t innerCount = rowsIn * (2 * static_cast<std::int64_t>(r) + 1);
    for (int x = 0; x < innerBegin; ++x) visitClipped(x, y, rowsIn);
    for (int x = innerBegin; x < innerEnd; ++x) visit(x, y, spanSum(x - r, x + r), innerCount);
    for (int x = innerEnd; x < width; ++x) visitClipped(x, y, rowsIn);
  }
}

// ForEachWindowSumOfRowBand over all rows, on the calling thread.
template <std::size_t N, typename FillRow, typename Visit, typename Sum = std::int64_t>
void ForEachWindowSumOfRows(int width, int height, int radius, FillRow fillRow, Visit visit) {
  if (width <= 0 || height <= 0) return;
  ForEachWindowSumOfRowBand<N, FillRow, Visit, Sum>(width, height, ClampRadius(radius), 0, height, fillRow, visit);
}

// ForEachWindowSumOfRowBand over all rows, split into row bands across the shared pool (RowBandLoop.h): visit
// must write nothing but the outputs of its own position. Each band fills the rows its windows need: a band is
// a window high, within limits that keep the bands of the widest windows many enough to share.
template <std::size_t N, typename FillRow, typename Visit, typename Sum>
void ForEachWindowSumInBands(int width, int height, int radius, FillRow& fillRow, Visit& visit) {
  if (width <= 0 || height <= 0) return;
  const int r = ClampRadius(radius);
  constexpr int kMostBandRows = 32;
  const int bandRows = std::clamp(2 * r + 1, kMinBandRows, kMostBandRows);
  core::ForEachRowBand(height, bandRows, [&](int first, int end) {
    ForEachWindowSumOfRowBand<N, FillRow, Visit, Sum>(width, height, r, first, end, fillRow, visit);
  });
}

// ForEachWindowSumInBands for values in 0..maxValue: where every partial sum (at most maxValue x width x height)
// fits in 32 bits, the values and sums are kept in int32_t, which halves the memory the ring and the sums take
// and lets the row updates work on more lanes at once; otherwise in int64_t. fillRow(y, values) must accept both
// pointer types (a generic lambda). The sums handed to visit are the same either way.
template <std::size_t N, typename FillRow, typename Visit>
void ForEachWindowSumOfSmallRows(int width, int height, int radius, std::int64_t maxValue, FillRow fillRow,
                                 Visit visit) {
  const std::int64_t largestSum = maxValue * width * height;
  if (width > 0 && height > 0 && largestSum <= std::numeric_limits<std::int32_t>::max()) {
    ForEachWindowSumInBands<N, FillRow, Visit, std::int32_t>(width, height, radius, fillRow, visit);
  } else {
    ForEachWindowSumInBands<N, FillRow, Visit, std::int64_t>(width, height, radius, fillRow, visit);
  }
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
