// One capture's 8-bit grey image: width x height bytes, rows top-down, one byte a pixel, 500 pixels per inch.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sarn::core::image {

class GrayImage {
 public:
  // A width or height of 0 or less empties the image; otherwise the pixels become width x height bytes (kept
  // allocated when the count does not change).
  void Resize(int width, int height);
  // Resize(rowBytes, rows), then copies `rows` rows of `rowBytes` from `source` advancing by `sourceStride`;
  // the rows copied. A source shorter than the rows needs copies nothing and empties the image.
  int Assign(int rowBytes, int rows, int sourceStride, std::span<const std::uint8_t> source);
  int AssignFrom(const GrayImage& other);
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  bool IsEmpty() const { return pixels_.empty(); }
  std::size_t Capacity() const { return pixels_.capacity(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace sarn::core::image
