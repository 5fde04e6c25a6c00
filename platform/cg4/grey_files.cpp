#include "grey_files.h"

#include <png.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace sarn::cg4sim {
namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr int kMaxDimension = 16384;

// Reads the next whitespace-separated number of a PGM header, skipping '#' comments.
std::optional<int> NextHeaderNumber(std::string_view bytes, std::size_t& at) {
  while (at < bytes.size()) {
    if (bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
    } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
      ++at;
    } else {
      break;
    }
  }
  long value = 0;
  const std::size_t start = at;
  while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && at - start < 6) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  if (at == start || (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])))) return std::nullopt;
  return static_cast<int>(value);
}

bool ParsePgm(std::string_view bytes, fpgen::GreyImage& image, std::string& error) {
  std::size_t at = 2;
  const auto width = NextHeaderNumber(bytes, at);
  const auto height = NextHeaderNumber(bytes, at);
  const auto maxValue = NextHeaderNumber(bytes, at);
  if (!width || !height || !maxValue || *width <= 0 || *height <= 0 || *width > kMaxDimension ||
      *height > kMaxDimension) {
    error = "malformed PGM header";
    return false;
  }
  if (*maxValue != 255) {
    error = "not an 8-bit grey PGM";
    return false;
  }
  ++at;  // the single whitespace byte after the maximum value
  const std::size_t count = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height);
  if (at > bytes.size() || bytes.size() - at < count) {
    error = "PGM pixel data cut short";
    return false;
  }
  image.width = *width;
  image.height = *height;
  image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
  return true;
}

bool ParsePng(std::string_view bytes, fpgen::GreyImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = std::string("unreadable PNG: ") + png.message;
    return false;
  }
  if (png.format != PNG_FORMAT_GRAY || png.width == 0 || png.height == 0 || png.width > kMaxDimension ||
      png.height > kMaxDimension) {
    png_image_free(&png);
    error = "not an 8-bit grey PNG";
    return false;
  }
  fpgen::GreyImage read;
  read.width = static_cast<int>(png.width);
  read.height = static_cast<int>(png.height);
  read.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr)) {
    error = std::string("unreadable PNG: ") + png.message;
    png_image_free(&png);
    return false;
  }
  image = std::move(read);
  return true;
}

}  // namespace

bool ReadGreyImageFile(const std::filesystem::path& file, fpgen::GreyImage& image, std::string& error) {
  std::string bytes;
  if (!platform::files::ReadWhole(file, kMaxImageFileBytes, bytes)) {
    error = "cannot be read";
    return false;
  }
  if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '5') return ParsePgm(bytes, image, error);
  if (std::string_view(bytes).substr(0, kPngSignature.size()) == kPngSignature) return ParsePng(bytes, image, error);
  error = "neither a binary PGM nor a PNG";
  return false;
}

}  // namespace sarn::cg4sim
