#include "engine/RowImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Allocation.h"

namespace sarn::engine {

std::optional<RowImage> EngineCreateRows(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || !AllocationAllowed()) return std::nullopt;
  const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  RowImage image;
  image.pixels_.reset(new (std::nothrow) uint8_t[pixelCount]());
  image.rows_.reset(new (std::nothrow) uint8_t*[height]);
  if (!image.pixels_ || !image.rows_) return std::nullopt;
  for (int32_t y = 0; y < height; ++y) image.rows_[y] = image.pixels_.get() + static_cast<std::size_t>(y) * width;
  image.width_ = width;
  image.height_ = height;
  return image;
}

void EngineCopyRows(const RowImage& src, RowImage& dst) {
  const int32_t width = std::min(src.width(), dst.width());
  const int32_t height = std::min(src.height(), dst.height());
  for (int32_t y = 0; y < height; ++y) std::memcpy(dst.row(y), src.row(y), static_cast<std::size_t>(width));
}

}  // namespace sarn::engine
