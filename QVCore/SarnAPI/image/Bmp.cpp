#include "image/Bmp.h"

#include <algorithm>

namespace sarn::core::image {
namespace {

void Le(std::vector<std::uint8_t>& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool Usable(std::span<const std::uint8_t> pixels, int width, int height) {
  return width > 0 && height > 0 && pixels.size() >= static_cast<std::size_t>(width) * height;
}

struct InfoHeader {
  std::uint32_t width, height, imageSize, coloursUsed, coloursImportant;
};

void AppendInfoHeader(std::vector<std::uint8_t>& out, const InfoHeader& header) {
  Le(out, 40, 4);
  Le(out, header.width, 4);
  Le(out, header.height, 4);
  Le(out, 1, 2);  // planes
  Le(out, 8, 2);  // bits per pixel
  Le(out, 0, 4);  // no compression
  Le(out, header.imageSize, 4);
  Le(out, 0, 4);
  Le(out, 0, 4);
  Le(out, header.coloursUsed, 4);
  Le(out, header.coloursImportant, 4);
}

void AppendFileHeader(std::vector<std::uint8_t>& out, std::uint32_t total) {
  out.push_back('B');
  out.push_back('M');
  Le(out, total, 4);
  Le(out, 0, 4);  // two reserved 16-bit fields
  Le(out, kBmpHeaderBytes, 4);
}

void AppendRowsBottomUp(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels, int width,
                        int height) {
  const int padding = BmpStride(width) - width;
  for (int row = height - 1; row >= 0; --row) {
    const auto from = pixels.subspan(static_cast<std::size_t>(row) * width, width);
    out.insert(out.end(), from.begin(), from.end());
    out.insert(out.end(), static_cast<std::size_t>(padding), 0);
  }
}

}  // namespace

std::vector<std::uint8_t> MakeBmpImage(std::span<const std::uint8_t> pixels, int width, int height,
                                       int bitsPerPixel) {
  if (bitsPerPixel != 8 || !Usable(pixels, width, height)) return {};
  const std::uint32_t rows = static_cast<std::uint32_t>(BmpStride(width)) * height;
  std::vector<std::uint8_t> out;
  out.reserve(kBmpHeaderBytes + rows);
  AppendFileHeader(out, kBmpHeaderBytes + rows);
  AppendInfoHeader(out, {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rows, 256, 256});
  for (int n = 0; n < 256; ++n) out.insert(out.end(), 4, static_cast<std::uint8_t>(n));
  AppendRowsBottomUp(out, pixels, width, height);
  return out;
}

std::vector<std::uint8_t> BmpFileBytes(std::span<const std::uint8_t> pixels, int width, int height) {
  if (!Usable(pixels, width, height)) return {};
  const std::uint32_t rows = static_cast<std::uint32_t>(BmpStride(width)) * height;
  std::vector<std::uint8_t> out;
  out.reserve(kBmpHeaderBytes + rows);
  AppendFileHeader(out, kBmpHeaderBytes + rows);
  AppendInfoHeader(out, {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0, 0, 0});
  for (int n = 0; n < 256; ++n) {
    out.insert(out.end(), 3, static_cast<std::uint8_t>(n));
    out.push_back(0);
  }
  AppendRowsBottomUp(out, pixels, width, height);
  return out;
}

std::array<PaletteEntry, 256> RampPalette(Rgb first, Rgb second) {
  std::array<PaletteEntry, 256> palette{};
  auto channel = [](int a, int b, int i) { return static_cast<std::uint8_t>(a + (b - a) * i / 255); };
  for (int i = 0; i < 256; ++i) {
    palette[i] = {channel(first.blue, second.blue, i), channel(first.green, second.green, i),
                  channel(first.red, second.red, i), 0};
  }
  return palette;
}

std::vector<std::uint8_t> CreateBitmap(std::span<const std::uint8_t> pixels, int width, int height, Rgb first,
                                       Rgb second) {
  if (!Usable(pixels, width, height)) return {};
  std::vector<std::uint8_t> out;
  AppendInfoHeader(out, {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0, 0, 0});
  for (const PaletteEntry& entry : RampPalette(first, second)) {
    out.insert(out.end(), {entry.blue, entry.green, entry.red, entry.reserved});
  }
  AppendRowsBottomUp(out, pixels, width, height);
  return out;
}

}  // namespace sarn::core::image
