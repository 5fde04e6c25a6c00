// Row images: the engine's 8-bit image buffers, addressed row by row, and the functions that make, copy, resample
// and mask them. In a mask image bit 7 of a pixel marks background (set) or foreground (clear).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace sarn::engine {

inline constexpr uint8_t kBackgroundBit = 0x80;

class RowImage {
 public:
  RowImage() = default;
  RowImage(RowImage&&) noexcept = default;
  RowImage& operator=(RowImage&&) noexcept = default;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint8_t* row(int32_t y) { return rows_[y]; }
  const uint8_t* row(int32_t y) const { return rows_[y]; }
  // The array of `height` row pointers.
  uint8_t* const* rows() const { return rows_.get(); }
  uint8_t& at(int32_t x, int32_t y) { return rows_[y][x]; }
  uint8_t at(int32_t x, int32_t y) const { return rows_[y][x]; }

 private:
  friend std::optional<RowImage> EngineCreateRows(int32_t width, int32_t height);
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<uint8_t[]> pixels_;
  std::unique_ptr<uint8_t*[]> rows_;
};

// A row image of zeroed pixels; nothing when memory is short or a side is not positive. All rows of one image are
// allocated and freed together (the image frees them when it goes).
std::optional<RowImage> EngineCreateRows(int32_t width, int32_t height);

// Copies every row of `src` into `dst` (images of the same size).
void EngineCopyRows(const RowImage& src, RowImage& dst);

// EngineMarkBackground and EngineDilateMask, which work on views of row images: EnginePassFunctions.h.

// The 500-dpi working size: side × 500 / resolution. 0, or -101 for a resolution outside 50..5000 dpi.
int32_t EngineWorkingSize(int32_t width, int32_t height, int32_t resolutionDpi, int32_t* workWidth,
                          int32_t* workHeight);

// Nearest-neighbour resampling: target pixel (column j, row i) takes source pixel (sw × j / tw, sh × i / th).
// The contiguous forms take width × height pixels, rows top to bottom without padding; they return -5 when a
// span is too short for its size (nothing written).
void EngineResampleRows(const RowImage& src, RowImage& dst);
int32_t EngineRowsFromFlat(std::span<const uint8_t> src, int32_t sw, int32_t sh, RowImage& dst);
int32_t EngineFlatFromRows(const RowImage& src, std::span<uint8_t> dst, int32_t tw, int32_t th);
// Returns the number of target rows.
int32_t EngineResampleFlat(std::span<const uint8_t> src, int32_t sw, int32_t sh, std::span<uint8_t> dst,
                           int32_t tw, int32_t th);

}  // namespace sarn::engine
