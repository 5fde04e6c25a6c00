// A view of one of the extraction run's row images: `height` rows of `width` bytes, rows top to bottom.
#pragma once

#include <cassert>
#include <cstdint>

#include "engine/RowImage.h"

namespace sarn::engine {

struct RowView {
  std::uint8_t* const* rows = nullptr;
  int width = 0;
  int height = 0;

  std::uint8_t& operator()(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return rows[y][x];
  }
  bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
};

inline RowView ViewOf(const RowImage& image) { return RowView{image.rows(), image.width(), image.height()}; }

}  // namespace sarn::engine
