#include "FlipImage.h"

#include <algorithm>

namespace sarn::csd200 {

std::vector<std::uint8_t> FlipImage(std::span<const std::uint8_t> image, int width, int height) {
  if (width <= 0 || height <= 0) return std::vector<std::uint8_t>(1, 0);
  const auto rowBytes = static_cast<std::size_t>(width);
  const auto rows = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> flipped(rowBytes * rows + 1, 0);
  if (image.size() < rowBytes * rows) return flipped;
  for (std::size_t row = 0; row < rows; ++row) {
    const auto source = image.subspan((rows - 1 - row) * rowBytes, rowBytes);
    std::copy(source.begin(), source.end(), flipped.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
  }
  return flipped;
}

}  // namespace sarn::csd200
