#include "ImageFiles.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "ToolSupport.h"
#include "processing/GrayPng.h"
#include "processing/ProcessingApi.h"

namespace sarn::tool {
namespace {

constexpr int kPgmMaxval = 255;
// The largest side a header or --size may state (16 bits); the size window is checked apart from it.
constexpr long kMaxSide = 65535;

class PgmHeaderReader {
 public:
  explicit PgmHeaderReader(const std::string& bytes) : bytes_(bytes) {}

  // The next decimal number after blanks and comments, or -1.
  long Number() {
    SkipBlanksAndComments();
    long value = 0;
    std::size_t digits = 0;
    while (position_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[position_])) != 0) {
      value = value * 10 + (bytes_[position_] - '0');
      ++position_;
      if (++digits > 9) {
        return -1;
      }
    }
    return digits == 0 ? -1 : value;
  }

  // After the maxval exactly one blank separates the header from the pixels.
  bool TakeSingleBlank() {
    if (position_ < bytes_.size() && std::isspace(static_cast<unsigned char>(bytes_[position_])) != 0) {
      ++position_;
      return true;
    }
    return false;
  }

  std::size_t Position() const { return position_; }
  void Skip(std::size_t count) { position_ += count; }

 private:
  void SkipBlanksAndComments() {
    while (position_ < bytes_.size()) {
      const char c = bytes_[position_];
      if (c == '#') {
        while (position_ < bytes_.size() && bytes_[position_] != '\n') {
          ++position_;
        }
      } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        ++position_;
      } else {
        return;
      }
    }
  }

  const std::string& bytes_;
  std::size_t position_ = 0;
};

bool IsPgm(const std::string& bytes) { return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '5'; }

bool SideInRange(long side) { return side > 0 && side <= kMaxSide; }

bool DecodePgm(const std::string& bytes, GreyImage& image, std::string& error) {
  PgmHeaderReader reader(bytes);
  reader.Skip(2);
  const long width = reader.Number();
  const long height = reader.Number();
  const long maxval = reader.Number();
  if (!SideInRange(width) || !SideInRange(height) || maxval < 0 || !reader.TakeSingleBlank()) {
    error = "malformed PGM header";
    return false;
  }
  if (maxval != kPgmMaxval) {
    error = "PGM maxval must be 255";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (bytes.size() - reader.Position() != count) {
    error = "PGM pixel data is not " + std::to_string(width) + " x " + std::to_string(height) + " bytes";
    return false;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(reader.Position()), bytes.end());
  return true;
}

bool DecodePng(const std::string& bytes, GreyImage& image, std::string& error) {
  int width = 0;
  int height = 0;
  std::uint8_t* pixels = nullptr;
  const int code = ReadGrayPngMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &width, &height, &pixels);
  if (code != kPngOk) {
    error = "ReadGrayPngMemory failed: " + std::to_string(code);
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::free(pixels);
  return true;
}

bool DecodeRaw(const std::string& bytes, const RawSize& size, GreyImage& image, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (bytes.size() != count) {
    error = "raw image is not width x height bytes";
    return false;
  }
  image.width = size.width;
  image.height = size.height;
  image.pixels.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

bool DecodeImage(const std::string& bytes, const std::optional<RawSize>& rawSize, GreyImage& image,
                 std::string& error) {
  if (rawSize) {
    return DecodeRaw(bytes, *rawSize, image, error);
  }
  if (IsPgm(bytes)) {
    return DecodePgm(bytes, image, error);
  }
  if (bytes.size() >= 4 && IsPngMemory(reinterpret_cast<const std::uint8_t*>(bytes.data())) != 0) {
    return DecodePng(bytes, image, error);
  }
  error = "not a P5 PGM or PNG image (raw images need --size W H)";
  return false;
}

bool ReadImageFile(const std::string& path, const std::optional<RawSize>& rawSize, GreyImage& image,
                   std::string& error) {
  std::string bytes;
  if (!ReadInputFile(path, kMaxImageFileBytes, bytes, error)) {
    return false;
  }
  if (!DecodeImage(bytes, rawSize, image, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool TakeRawSize(Arguments& arguments, std::optional<RawSize>& rawSize, std::string& error) {
  auto values = TakeOptionPair(arguments, "--size", error);
  if (!error.empty()) {
    return false;
  }
  if (!values) {
    return true;
  }
  auto width = ParseInt(values->first);
  auto height = ParseInt(values->second);
  if (!width || !height || !SideInRange(*width) || !SideInRange(*height)) {
    error = "--size needs two whole numbers from 1 to " + std::to_string(kMaxSide);
    return false;
  }
  rawSize = RawSize{*width, *height};
  return true;
}

bool InSizeWindow(int width, int height, std::string& error) {
  if (width >= kMinImageWidth && width <= kMaxImageSide && height >= kMinImageHeight && height <= kMaxImageSide) {
    return true;
  }
  error = "an image of " + std::to_string(width) + " x " + std::to_string(height) +
          " is outside the size window (width " + std::to_string(kMinImageWidth) + " to " +
          std::to_string(kMaxImageSide) + ", height " + std::to_string(kMinImageHeight) + " to " +
          std::to_string(kMaxImageSide) + ")";
  return false;
}

std::vector<std::uint8_t> EncodePgm(const GreyImage& image) {
  const std::string header =
      "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  return bytes;
}

}  // namespace sarn::tool
