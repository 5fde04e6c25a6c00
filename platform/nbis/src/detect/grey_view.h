// Read-only view of an 8-bit grey image, rows top-down without padding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sarn::nbis::detect {

struct GreyView {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The pixel nearest (x, y) inside the image.
  uint8_t Clamped(int x, int y) const { return At(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)); }
};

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
