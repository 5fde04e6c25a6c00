// Views of the extraction run's row images: `height` rows of `width` bytes, rows top to bottom. A pass writes
// through a RowView and reads its inputs through a ConstRowView; a RowView converts to the read-only form.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/RowImage.h"

namespace sarn::engine {

template <typename Pixel>
struct BasicRowView {
  Pixel* const* rows = nullptr;
  int width = 0;
  int height = 0;

  Pixel& operator()(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return rows[y][x];
  }
  bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

  operator BasicRowView<const Pixel>() const
    requires(!std::is_const_v<Pixel>)
  {
    return {rows, width, height};
  }
};

using RowView = BasicRowView<std::uint8_t>;
using ConstRowView = BasicRowView<const std::uint8_t>;

inline RowView ViewOf(RowImage& image) { return RowView{image.rows(), image.width(), image.height()}; }
inline ConstRowView ViewOf(const RowImage& image) {
  return ConstRowView{image.rows(), image.width(), image.height()};
}

}  // namespace sarn::engine
