// The detector's image view (the kit's grey view) and its grids.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GreyView.h"

namespace sarn::nbis::detect {

using core::GreyView;

// A per-pixel or per-block grid of values.
template <typename T>
struct Grid {
  int width = 0;
  int height = 0;
  std::vector<T> cells;

  Grid() = default;
  Grid(int w, int h, T fill = T{}) : width(w), height(h), cells(static_cast<size_t>(w) * h, fill) {}
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  T& At(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
  const T& At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

}  // namespace sarn::nbis::detect
