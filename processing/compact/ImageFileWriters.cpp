// Plain raw and BMP file writers.
#include <vector>

#include "common/ByteFields.h"
#include "common/CallerFiles.h"
#include "logging/Logger.h"
#include "processing/CompactRecord.h"

namespace {

constexpr int kBmpFileHeaderBytes = 14;
constexpr int kBmpInfoHeaderBytes = 40;
constexpr int kBmpMaxSide = 1 << 15;

std::size_t BmpStride(int width, int bits) {
  const std::size_t w = static_cast<std::size_t>(width);
  switch (bits) {
    case 1: return ((w + 7) / 8 + 3) / 4 * 4;
    case 8: return (w + 3) / 4 * 4;
    default: return (3 * w + 3) / 4 * 4;
  }
}

int PaletteEntries(int bits) { return bits == 1 ? 2 : bits == 8 ? 256 : 0; }

void AppendPalette(std::vector<std::uint8_t>& out, int bits) {
  if (bits == 1) {
    out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 255});
  } else if (bits == 8) {
    for (int n = 0; n < 256; ++n) {
      out.insert(out.end(), 4, static_cast<std::uint8_t>(n));
    }
  }
}

void AppendRow(std::vector<std::uint8_t>& out, const std::uint8_t* row, int width, int bits, std::size_t stride) {
  const std::size_t start = out.size();
  out.resize(start + stride, 0);
  std::uint8_t* at = out.data() + start;
  if (bits == 1) {
    for (int x = 0; x < width; ++x) {
      if (row[x] != 0) {
        at[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  } else {
    const std::size_t bytes = static_cast<std::size_t>(width) * (bits == 8 ? 1 : 3);
    std::copy(row, row + bytes, at);
  }
}

}  // namespace

std::vector<std::uint8_t> sarn::processing::EncodeBmp(const std::uint8_t* pixels, int width, int height, int bits) {
  const std::size_t stride = BmpStride(width, bits);
  const std::size_t dataBytes = stride * static_cast<std::size_t>(height);
  const std::uint32_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * PaletteEntries(bits);
  std::vector<std::uint8_t> out;
  out.reserve(offset + dataBytes);
  out.push_back('B');
  out.push_back('M');
  using sarn::processing::AppendLittleEndian;
  AppendLittleEndian(out, offset + dataBytes, 4);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, offset, 4);
  AppendLittleEndian(out, kBmpInfoHeaderBytes, 4);
  AppendLittleEndian(out, static_cast<std::uint32_t>(width), 4);
  AppendLittleEndian(out, static_cast<std::uint32_t>(height), 4);
  AppendLittleEndian(out, 1, 2);
  AppendLittleEndian(out, static_cast<std::uint32_t>(bits), 2);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, dataBytes, 4);
  AppendLittleEndian(out, 0, 8);
  AppendLittleEndian(out, static_cast<std::uint32_t>(bits == 8 ? 256 : 0), 4);
  AppendLittleEndian(out, static_cast<std::uint32_t>(bits == 8 ? 256 : 0), 4);
  AppendPalette(out, bits);
  const std::size_t inputRow = static_cast<std::size_t>(width) * (bits == 24 ? 3 : 1);
  for (int y = height - 1; y >= 0; --y) {
    AppendRow(out, pixels + inputRow * static_cast<std::size_t>(y), width, bits, stride);
  }
  return out;
}

int WriteRawFile(const char* path, const std::uint8_t* bytes, int length) {
  if (length < 0 || (bytes == nullptr && length > 0) ||
      !sarn::processing::WriteCallerFile(path, {bytes, static_cast<std::size_t>(length)})) {
    sarn::logging::Logger::Debug("Error");
    return kCxfFailed;
  }
  return kCxfOk;
}

int WriteBmpFile(const char* path, const std::uint8_t* pixels, int width, int height, std::int16_t bitsPerPixel) {
  if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24) {
    return kCxfBadMagic;
  }
  if (pixels == nullptr || width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide) {
    return kCxfBadMagic;
  }
  const std::vector<std::uint8_t> bytes = sarn::processing::EncodeBmp(pixels, width, height, bitsPerPixel);
  return sarn::processing::WriteCallerFile(path, bytes) ? kCxfOk : kCxfStepFailed;
}
