// An owned copy of a row image, for passes that write in place but must read only values from before the pass.
// Its memory comes from the engine's scratch allocator, so a shortage ends the run with the engine's code.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "../Allocation.h"
#include "RowView.h"

namespace sarn::engine {

class ScratchImage {
 public:
  explicit ScratchImage(const ConstRowView& source)
      : width_(source.width),
        height_(source.height),
        pixels_(MakeUnsetScratch<std::uint8_t>(static_cast<std::size_t>(source.width) * source.height)) {
    for (int y = 0; y < height_; ++y) std::memcpy(pixels_.get() + Index(0, y), source.rows[y], static_cast<std::size_t>(width_));
    rows_.resize(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) rows_[y] = pixels_.get() + Index(0, y);
  }
  ScratchImage(const ScratchImage&) = delete;
  ScratchImage& operator=(const ScratchImage&) = delete;

  std::uint8_t operator()(int x, int y) const { return pixels_[Index(x, y)]; }
  ConstRowView view() const { return ConstRowView{rows_.data(), width_, height_}; }
  // The copy's rows lie one after the other, `width` bytes apart.
  const std::uint8_t* data() const { return pixels_.get(); }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  int height_;
  UnsetScratch<std::uint8_t> pixels_;  // every byte copied from the source
  ScratchVector<std::uint8_t*> rows_;
};

}  // namespace sarn::engine
