// The two grey PNG readers and the signature tests. libpng reports errors by longjmp, so the function that uses
// it keeps its state in a caller-owned record and has only trivially destructible locals.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "logging/Logger.h"
#include "processing/GrayPng.h"

namespace {

constexpr int kSignatureTestBytes = 4;

struct MemorySource {
  const std::uint8_t* position = nullptr;
  const std::uint8_t* end = nullptr;
};

struct ReadResult {
  int width = 0;
  int height = 0;
  std::uint8_t* pixels = nullptr;
};

void PngMemoryRead(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (static_cast<std::size_t>(source->end - source->position) < count) {
    png_error(png, "Read Error");
  }
  std::memcpy(out, source->position, count);
  source->position += count;
}

void PngSilentWarning(png_structp, png_const_charp) {}

int CheckHeader(png_structp png, png_infop info) {
  const int bitDepth = png_get_bit_depth(png, info);
  const int colourType = png_get_color_type(png, info);
  const int interlace = png_get_interlace_type(png, info);
  if (bitDepth != 8) {
    sarn::logging::Logger::Debug(
        sarn::logging::Logger::Format("unsupported bitdepth %d.The bitdepth should be 8\n", bitDepth));
    return kPngBadBitDepth;
  }
  if (colourType != PNG_COLOR_TYPE_GRAY) {
    sarn::logging::Logger::Debug(sarn::logging::Logger::Format(
        "unsupported colortype %d. The colortype should be 0 (i.e grayscale image)\n", colourType));
    return kPngBadColourType;
  }
  if (interlace != PNG_INTERLACE_NONE) {
    sarn::logging::Logger::Debug(sarn::logging::Logger::Format(
        "unsupported interlacetype %d. The interlacetype should be 0 \n", interlace));
    return kPngInterlaced;
  }
  return kPngOk;
}

// Reads the stream from `file` or, when it is NULL, from `source`, into `result`.
int ReadPngStream(std::FILE* file, MemorySource* source, ReadResult* result) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngSilentWarning);
  if (png == nullptr) {
    return kPngNoStruct;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kPngNoInfo;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(result->pixels);
    result->pixels = nullptr;
    return kPngLibraryError;
  }
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  if (file != nullptr) {
    png_init_io(png, file);
  } else {
    png_set_read_fn(png, source, PngMemoryRead);
  }
  png_read_info(png, info);
  const int headerCheck = CheckHeader(png, info);
  if (headerCheck != kPngOk) {
    png_destroy_read_struct(&png, &info, nullptr);
    return headerCheck;
  }
  const std::size_t width = png_get_image_width(png, info);
  const std::size_t height = png_get_image_height(png, info);
  if (width * height > static_cast<std::size_t>(kPngMaxPixels)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return kPngLibraryError;
  }
  result->pixels = static_cast<std::uint8_t*>(std::malloc(width * height > 0 ? width * height : 1));
  if (result->pixels == nullptr) {
    png_error(png, "Out of memory");
  }
  for (std::size_t row = 0; row < height; ++row) {
    png_read_row(png, result->pixels + row * width, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  result->width = static_cast<int>(width);
  result->height = static_cast<int>(height);
  return kPngOk;
}

int HandOut(int code, const ReadResult& result, int* width, int* height, std::uint8_t** pixels) {
  if (code == kPngOk) {
    *width = result.width;
    *height = result.height;
    *pixels = result.pixels;
  }
  return code;
}

bool HasPngSignature(const std::uint8_t* bytes) {
  static const std::uint8_t kSignature[kSignatureTestBytes] = {0x89, 'P', 'N', 'G'};
  return std::memcmp(bytes, kSignature, kSignatureTestBytes) == 0;
}

}  // namespace

int IsPngMemory(const std::uint8_t* bytes) { return bytes != nullptr && HasPngSignature(bytes) ? 1 : 0; }

int IsPngFile(const char* path) {
  if (path == nullptr) {
    return 0;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return 0;
  }
  std::uint8_t head[kSignatureTestBytes] = {};
  const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
  std::fclose(file);
  return read && HasPngSignature(head) ? 1 : 0;
}

int ReadGrayPngFile(const char* path, int* width, int* height, std::uint8_t** pixels) {
  if (path == nullptr || width == nullptr || height == nullptr || pixels == nullptr) {
    return kPngCannotOpen;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return kPngCannotOpen;
  }
  if (IsPngFile(path) == 0) {
    std::fclose(file);
    return kPngNotPng;
  }
  ReadResult result;
  const int code = ReadPngStream(file, nullptr, &result);
  std::fclose(file);
  return HandOut(code, result, width, height, pixels);
}

int ReadGrayPngMemory(const std::uint8_t* bytes, int length, int* width, int* height, std::uint8_t** pixels) {
  if (width == nullptr || height == nullptr || pixels == nullptr) {
    return kPngLibraryError;
  }
  if (bytes == nullptr || length < kSignatureTestBytes || IsPngMemory(bytes) == 0) {
    return kPngNotPng;
  }
  MemorySource source{bytes, bytes + length};
  ReadResult result;
  const int code = ReadPngStream(nullptr, &source, &result);
  return HandOut(code, result, width, height, pixels);
}
