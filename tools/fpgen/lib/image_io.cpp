#include "fpgen/image_io.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace fpgen {
namespace {

constexpr std::size_t kMaxImageFileBytes = 64u << 20;
constexpr int kMaxDecodedSide = 20000;

struct PngWriteState {
  Bytes bytes;
};

void AppendPngData(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  state->bytes.insert(state->bytes.end(), data, data + length);
}

void FlushNothing(png_structp) {}

Result<Bytes> EncodePngRows(int width, int height, int colourType, int channels, const std::uint8_t* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    return Error{"png", "cannot start the encoder"};
  }
  PngWriteState state;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Error{"png", "encoding failed"};
  }
  png_set_write_fn(png, &state, AppendPngData, FlushNothing);
  png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width * channels));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::move(state.bytes);
}

struct PngReadState {
  const Bytes* bytes;
  std::size_t position;
};

void ReadPngData(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (state->position + length > state->bytes->size()) {
    png_error(png, "truncated");
  }
  std::memcpy(data, state->bytes->data() + state->position, length);
  state->position += length;
}

Result<GreyImage> DecodePng(const Bytes& bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Error{"png", "cannot start the decoder"};
  }
  PngReadState state{&bytes, 0};
  GreyImage image;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Error{"png", "malformed PNG"};
  }
  png_set_read_fn(png, &state, ReadPngData);
  png_read_info(png, info);
  const auto width = png_get_image_width(png, info);
  const auto height = png_get_image_height(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_GRAY ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Error{"png", "not an 8-bit grey PNG"};
  }
  if (width == 0 || height == 0 || width > kMaxDecodedSide || height > kMaxDecodedSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Error{"png", "image size out of range"};
  }
  image = MakeGreyImage(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < image.height; ++y) {
    png_read_row(png, image.pixels.data() + image.index(0, y), nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

// Reads the next header number of a PGM, skipping white space and comments.
bool PgmNumber(const Bytes& bytes, std::size_t& position, long& value) {
  while (position < bytes.size()) {
    if (bytes[position] == '#') {
      while (position < bytes.size() && bytes[position] != '\n') ++position;
    } else if (std::isspace(bytes[position])) {
      ++position;
    } else {
      break;
    }
  }
  value = 0;
  const std::size_t start = position;
  while (position < bytes.size() && bytes[position] >= '0' && bytes[position] <= '9' && position - start < 9) {
    value = value * 10 + (bytes[position++] - '0');
  }
  return position > start && position < bytes.size() && std::isspace(bytes[position]);
}

Result<GreyImage> DecodePgm(const Bytes& bytes) {
  std::size_t position = 2;
  long width = 0, height = 0, maxval = 0;
  if (!PgmNumber(bytes, position, width) || !PgmNumber(bytes, position, height) ||
      !PgmNumber(bytes, position, maxval)) {
    return Error{"pgm", "malformed header"};
  }
  ++position;  // the single white-space byte before the pixels
  if (maxval != 255) {
    return Error{"pgm", "not an 8-bit grey PGM"};
  }
  if (width <= 0 || height <= 0 || width > kMaxDecodedSide || height > kMaxDecodedSide) {
    return Error{"pgm", "image size out of range"};
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (bytes.size() - position < count) {
    return Error{"pgm", "truncated pixels"};
  }
  GreyImage image = MakeGreyImage(static_cast<int>(width), static_cast<int>(height));
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position), count, image.pixels.begin());
  return image;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool WriteAll(int descriptor, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(const std::filesystem::path& file) {
  const std::string extension = Lower(file.extension().string());
  if (extension == ".pgm") return ImageFormat::Pgm;
  if (extension == ".png") return ImageFormat::Png;
  return std::nullopt;
}

Bytes EncodePgm(const GreyImage& image) {
  const std::string header = "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  Bytes bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  return bytes;
}

Result<Bytes> EncodePng(const GreyImage& image) {
  if (image.empty()) {
    return Error{"png", "empty image"};
  }
  return EncodePngRows(image.width, image.height, PNG_COLOR_TYPE_GRAY, 1, image.pixels.data());
}

Result<Bytes> EncodePngRgb(int width, int height, const Bytes& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    return Error{"png", "pixel count does not match the size"};
  }
  return EncodePngRows(width, height, PNG_COLOR_TYPE_RGB, 3, rgb.data());
}

Result<Bytes> EncodeImage(const GreyImage& image, ImageFormat format) {
  if (format == ImageFormat::Pgm) {
    return EncodePgm(image);
  }
  return EncodePng(image);
}

Result<GreyImage> DecodeImage(const Bytes& bytes) {
  static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin())) {
    return DecodePng(bytes);
  }
  if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] == '5') {
    return DecodePgm(bytes);
  }
  return Error{"image", "neither a binary PGM nor a PNG"};
}

Result<Bytes> ReadFileBytes(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return Error{file.string(), std::strerror(errno)};
  }
  Bytes bytes;
  std::uint8_t buffer[65536];
  while (true) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(descriptor);
      return Error{file.string(), std::strerror(error)};
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxImageFileBytes) {
      ::close(descriptor);
      return Error{file.string(), "file too large"};
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  ::close(descriptor);
  return bytes;
}

Result<GreyImage> ReadImageFile(const std::filesystem::path& file) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) {
    return bytes.error();
  }
  auto image = DecodeImage(bytes.value());
  if (!image) {
    return Error{file.string(), image.error().message};
  }
  return image;
}

std::optional<Error> WriteFilesAtomically(const std::vector<std::pair<std::filesystem::path, Bytes>>& files) {
  std::vector<std::filesystem::path> temporaries;
  auto removeTemporaries = [&] {
    for (const auto& temporary : temporaries) ::unlink(temporary.c_str());
  };
  for (const auto& [file, bytes] : files) {
    const std::filesystem::path temporary = file.string() + ".fpgen-" + std::to_string(::getpid()) + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
      const int error = errno;
      removeTemporaries();
      return Error{file.string(), std::strerror(error)};
    }
    temporaries.push_back(temporary);
    const bool written = WriteAll(descriptor, bytes);
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
      removeTemporaries();
      return Error{file.string(), "write failed"};
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
      const int error = errno;
      for (std::size_t j = i; j < temporaries.size(); ++j) ::unlink(temporaries[j].c_str());
      return Error{files[i].first.string(), std::strerror(error)};
    }
  }
  return std::nullopt;
}

}  // namespace fpgen
