// The core's 8-bit grey BMP pictures: the in-memory BMP kept for the caller, the BMP file a three-capture session
// saves, and the colour ramp the capture window draws through. A 1,078-byte header (file header, 40-byte
// information header, 256-entry palette), then the rows bottom-up, each padded with zeros to a multiple of 4.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sarn::core::image {

inline constexpr int kBmpHeaderBytes = 1078;

// Bytes of one padded row.
inline int BmpStride(int width) { return (width + 3) / 4 * 4; }

// The in-memory BMP: palette entry n is four bytes of n, the image size and both colour counts are given.
// Empty when `bitsPerPixel` is not 8, the sizes are not positive or the pixels are fewer than width x height.
std::vector<std::uint8_t> MakeBmpImage(std::span<const std::uint8_t> pixels, int width, int height,
                                       int bitsPerPixel);

// The BMP file: palette entry n is (n, n, n, 0), image size and colour counts 0, width and height as 16-bit
// values. Empty on the same refusals.
std::vector<std::uint8_t> BmpFileBytes(std::span<const std::uint8_t> pixels, int width, int height);

// A colour as (red, green, blue).
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};
// One palette entry in file order.
struct PaletteEntry {
  std::uint8_t blue, green, red, reserved;
};

// The display ramp: entry i is first + (second - first) x i / 255 per channel (truncating toward zero).
std::array<PaletteEntry, 256> RampPalette(Rgb first, Rgb second);

// The display bitmap of the capture window: a 40-byte information header, the ramp palette and the rows
// bottom-up, padded. Empty for an empty image.
std::vector<std::uint8_t> CreateBitmap(std::span<const std::uint8_t> pixels, int width, int height, Rgb first,
                                       Rgb second);

}  // namespace sarn::core::image
