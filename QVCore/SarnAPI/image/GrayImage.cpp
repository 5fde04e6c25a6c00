#include "image/GrayImage.h"

#include <algorithm>

#include "crypto/SecureBytes.h"

namespace sarn::core::image {

void GrayImage::Resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Release();
    return;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count != pixels_.size()) pixels_.assign(count, 0);
  width_ = width;
  height_ = height;
}

int GrayImage::Assign(int rowBytes, int rows, int sourceStride, std::span<const std::uint8_t> source) {
  if (rowBytes <= 0 || rows <= 0 || sourceStride < rowBytes ||
      source.size() < static_cast<std::size_t>(sourceStride) * (rows - 1) + rowBytes) {
    Release();
    return 0;
  }
  Resize(rowBytes, rows);
  for (int row = 0; row < rows; ++row) {
    const auto from = source.subspan(static_cast<std::size_t>(row) * sourceStride, rowBytes);
    std::copy(from.begin(), from.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(row) * rowBytes);
  }
  return rows;
}

int GrayImage::AssignFrom(const GrayImage& other) {
  if (&other == this) return height_;
  return Assign(other.width_, other.height_, other.width_, other.pixels_);
}

void GrayImage::Release() {
  if (!pixels_.empty()) crypto::Cleanse(pixels_.data(), pixels_.size());
  std::vector<std::uint8_t>().swap(pixels_);
  width_ = height_ = 0;
}

}  // namespace sarn::core::image
