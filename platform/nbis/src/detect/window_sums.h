// Running sums over rectangles: a summed-area table of grey values (at most 2048 x 2048 x 255, so 32 bits hold
// every sum).
#pragma once

#include <cstdint>
#include <vector>

namespace sarn::nbis::detect {

class WindowSums {
 public:
  WindowSums(int width, int height) : width_(width), height_(height), sums_((width + 1) * size_t(height + 1)) {}

  // Fills the table from value(x, y), 0..255, for every pixel.
  template <typename F>
  void Fill(F value) {
    for (int y = 0; y < height_; ++y) {
      uint32_t row = 0;
      for (int x = 0; x < width_; ++x) {
        row += value(x, y);
        Cell(x + 1, y + 1) = Cell(x + 1, y) + row;
      }
    }
  }

  // Sum over [x0, x1) x [y0, y1), clipped to the image; area receives the clipped pixel count.
  int64_t Sum(int x0, int y0, int x1, int y1, int64_t* area = nullptr) const {
    x0 = Clip(x0, width_), x1 = Clip(x1, width_), y0 = Clip(y0, height_), y1 = Clip(y1, height_);
    if (area) *area = int64_t(x1 - x0) * (y1 - y0);
    return CellAt(x1, y1) - CellAt(x0, y1) - CellAt(x1, y0) + CellAt(x0, y0);
  }

 private:
  static int Clip(int v, int limit) { return v < 0 ? 0 : (v > limit ? limit : v); }
  uint32_t& Cell(int x, int y) { return sums_[size_t(y) * (width_ + 1) + x]; }
  int64_t CellAt(int x, int y) const { return sums_[size_t(y) * (width_ + 1) + x]; }

  int width_;
  int height_;
  std::vector<uint32_t> sums_;
};

}  // namespace sarn::nbis::detect
