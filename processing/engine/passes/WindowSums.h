// Sums over the part of a centred (2r+1) x (2r+1) window that lies inside a width x height area, for every
// position. Column sums follow the window down the rows and prefix sums run along each row, so the cost per
// position does not depend on the radius. Every windowed pass of the engine goes through this routine.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PassLimits.h"

namespace sarn::engine {

template <std::size_t N>
using WindowValues = std::array<std::int64_t, N>;

// Calls visit(x, y, sums, count) for every position in row order, where sums adds valueAt(x', y') over the
// window's positions inside the area and count is their number. valueAt returns WindowValues<N>; it is called
// once per position, and the values of the rows inside the window are kept in a ring until they leave it, so
// valueAt must not depend on what visit writes.
template <std::size_t N, typename ValueAt, typename Visit>
void ForEachWindowSum(int width, int height, int radius, ValueAt valueAt, Visit visit) {
  if (width <= 0 || height <= 0) return;
  const int r = ClampRadius(radius);
  const std::size_t w = static_cast<std::size_t>(width);
  std::vector<WindowValues<N>> column(w, WindowValues<N>{});
  std::vector<WindowValues<N>> prefix(w + 1, WindowValues<N>{});
  // The values of the rows inside the window: row y sits in slot y mod ringRows.
  const int ringRows = std::min(height, 2 * r + 2);
  std::vector<WindowValues<N>> ring(static_cast<std::size_t>(ringRows) * w);

  auto enterRow = [&](int y) {
    WindowValues<N>* slot = &ring[static_cast<std::size_t>(y % ringRows) * w];
    for (int x = 0; x < width; ++x) {
      slot[x] = valueAt(x, y);
      for (std::size_t c = 0; c < N; ++c) column[static_cast<std::size_t>(x)][c] += slot[x][c];
    }
  };
  auto leaveRow = [&](int y) {
    const WindowValues<N>* slot = &ring[static_cast<std::size_t>(y % ringRows) * w];
    for (int x = 0; x < width; ++x) {
      for (std::size_t c = 0; c < N; ++c) column[static_cast<std::size_t>(x)][c] -= slot[x][c];
    }
  };

  int top = 0;       // first row held in the column sums
  int bottom = -1;   // last row held
  for (int y = 0; y < height; ++y) {
    const int wantTop = std::max(0, y - r);
    const int wantBottom = std::min(height - 1, y + r);
    while (top < wantTop) leaveRow(top++);
    while (bottom < wantBottom) enterRow(++bottom);

    for (int x = 0; x < width; ++x) {
      for (std::size_t c = 0; c < N; ++c) {
        prefix[static_cast<std::size_t>(x) + 1][c] = prefix[static_cast<std::size_t>(x)][c] +
                                                     column[static_cast<std::size_t>(x)][c];
      }
    }
    const std::int64_t rowsIn = wantBottom - wantTop + 1;
    for (int x = 0; x < width; ++x) {
      const int x0 = std::max(0, x - r);
      const int x1 = std::min(width - 1, x + r);
      WindowValues<N> sum;
      for (std::size_t c = 0; c < N; ++c) {
        sum[c] = prefix[static_cast<std::size_t>(x1) + 1][c] - prefix[static_cast<std::size_t>(x0)][c];
      }
      visit(x, y, sum, rowsIn * (x1 - x0 + 1));
    }
  }
}

}  // namespace sarn::engine
