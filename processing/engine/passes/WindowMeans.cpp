#include "WindowMeans.h"

#include <algorithm>

namespace sarn::engine {

ByteWindowMeans::ByteWindowMeans(int width, int height, int radius) {
  const int r = ClampRadius(radius);
  const auto tallest = static_cast<std::uint32_t>(std::min(height, 2 * r + 1));
  byColumns_.reserve(static_cast<std::size_t>(std::max(width, 0)));
  for (int x = 0; x < width; ++x) {
    const auto columns = static_cast<std::uint32_t>(std::min(width - 1, x + r) - std::max(0, x - r) + 1);
    // Only the 32-bit sums use these, and they keep kMostValue * width * height within kMostNumerator.
    const std::uint32_t mostSum = std::min<std::uint64_t>(std::uint64_t{kMostValue} * columns * tallest,
                                                          ExactDivider::kMostNumerator);
    byColumns_.emplace_back(columns, mostSum);
  }
}

ScratchVector<std::uint8_t> ByteLocalMeans(const ConstRowView& image, int radius) {
  ScratchVector<std::uint8_t> means(static_cast<std::size_t>(image.width) * image.height);
  const ByteWindowMeans windows(image.width, image.height, radius);
  ForEachWindowSumRowOfSmallRows<1>(
      image.width, image.height, radius, 255,
      [&](int y, auto* values) { WidenRow(image.rows[y], image.width, values); },
      [&](int y, const auto& row) { windows.Row(row, &means[static_cast<std::size_t>(y) * image.width]); });
  return means;
}

}  // namespace sarn::engine
