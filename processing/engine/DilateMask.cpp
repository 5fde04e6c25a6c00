// The mask passes: marking the background, and dilation with running counts (per column the foreground pixels
// of the window's rows, along the row the sum of the window's column counts, so the cost per pixel does not
// depend on the radius).
#include <algorithm>
#include <cstring>

#include "Allocation.h"
#include "RowBandLoop.h"
#include "engine/EnginePassFunctions.h"

namespace sarn::engine {
namespace {

bool IsForeground(uint8_t pixel) { return (pixel & kBackgroundBit) == 0; }

void AddRow(const uint8_t* row, int32_t width, int32_t* columnCount, int32_t sign) {
  for (int32_t x = 0; x < width; ++x) columnCount[x] += sign * (IsForeground(row[x]) ? 1 : 0);
}

// Rewrites one row from the column counts of its window.
void DilateRow(uint8_t* row, int32_t width, int32_t radius, const int32_t* columnCount) {
  int64_t windowSum = 0;
  for (int32_t x = 0; x <= std::min(radius, width - 1); ++x) windowSum += columnCount[x];
  for (int32_t x = 0; x < width; ++x) {
    row[x] = static_cast<uint8_t>((row[x] & ~kBackgroundBit) | (windowSum > 0 ? 0 : kBackgroundBit));
    if (x + radius + 1 < width) windowSum += columnCount[x + radius + 1];
    if (x - radius >= 0) windowSum -= columnCount[x - radius];
  }
}

}  // namespace

void EngineMarkBackground(const RowView& image, const ConstRowView& mask) {
  const int32_t width = std::min(image.width, mask.width);
  const int32_t height = std::min(image.height, mask.height);
  ForEachRowInBands(height, [&](int y) {
    uint8_t* pixels = image.rows[y];
    const uint8_t* marks = mask.rows[y];
    for (int32_t x = 0; x < width; ++x) {
      if ((marks[x] & kBackgroundBit) != 0) pixels[x] = 255;
    }
  });
}

void EngineDilateMask(const RowView& mask, int radius) {
  const int32_t width = mask.width;
  const int32_t height = mask.height;
  if (width <= 0 || height <= 0) return;
  radius = std::clamp(radius, 0, std::max(width, height));
  // The rows leave the window after they have been rewritten: keep their original values in a ring.
  const int32_t ringRows = std::min(radius + 1, height);
  auto ring = MakeScratch<uint8_t>(static_cast<std::size_t>(ringRows) * width);
  auto columnCount = MakeScratch<int32_t>(static_cast<std::size_t>(width));
  for (int32_t y = 0; y <= std::min(radius, height - 1); ++y) AddRow(mask.rows[y], width, columnCount.get(), 1);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* saved = ring.get() + static_cast<std::size_t>(y % ringRows) * width;
    std::memcpy(saved, mask.rows[y], static_cast<std::size_t>(width));
    DilateRow(mask.rows[y], width, radius, columnCount.get());
    if (y + radius + 1 < height) AddRow(mask.rows[y + radius + 1], width, columnCount.get(), 1);
    if (y - radius >= 0) {
      AddRow(ring.get() + static_cast<std::size_t>((y - radius) % ringRows) * width, width, columnCount.get(), -1);
    }
  }
}

}  // namespace sarn::engine
