// The two grey PNG writers. Each use of libpng sits in one function whose locals are trivially destructible,
// since libpng reports errors by longjmp.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "processing/GrayPng.h"

namespace {

constexpr long long kMaxPngHeight = 1LL << 30;

struct MemorySink {
  std::uint8_t* data = nullptr;
  std::size_t length = 0;
};

void PngMemoryWrite(png_structp png, png_bytep bytes, png_size_t count) {
  auto* sink = static_cast<MemorySink*>(png_get_io_ptr(png));
  void* grown = std::realloc(sink->data, sink->length + count);
  if (grown == nullptr) {
    png_error(png, "Write Error");
  }
  sink->data = static_cast<std::uint8_t*>(grown);
  std::memcpy(sink->data + sink->length, bytes, count);
  sink->length += count;
}

void PngNoFlush(png_structp) {}

std::size_t RowBytes(int width, int bitDepth) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitDepth > 0 ? bitDepth : 8) + 7) / 8;
}

// Writes the stream to `file` or, when it is NULL, to `sink`.
int WritePngStream(std::FILE* file, MemorySink* sink, int width, int height, const std::uint8_t* pixels,
                   int bitDepth) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return kPngNoStruct;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return kPngNoInfo;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return kPngLibraryError;
  }
  if (file != nullptr) {
    png_init_io(png, file);
  } else {
    png_set_write_fn(png, sink, PngMemoryWrite, PngNoFlush);
  }
  if (height >= kMaxPngHeight) {
    png_destroy_write_struct(&png, &info);
    return kPngHeightTooLarge;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t rowBytes = RowBytes(width, bitDepth);
  for (int row = 0; row < height; ++row) {
    png_write_row(png, pixels + static_cast<std::size_t>(row) * rowBytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return kPngOk;
}

std::FILE* CreatePrivateFile(const char* path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
  }
  return file;
}

}  // namespace

int MapPngWriterCode(int pngCode) {
  if (pngCode >= kPngHeightTooLarge && pngCode <= kPngNotPng) {
    return -105 + pngCode;
  }
  return pngCode;
}

int WriteGrayPngFile(const char* path, int width, int height, const std::uint8_t* pixels, int bitDepth) {
  if (path == nullptr || pixels == nullptr) {
    return kPngCannotOpen;
  }
  std::FILE* file = CreatePrivateFile(path);
  if (file == nullptr) {
    return kPngCannotOpen;
  }
  int result = WritePngStream(file, nullptr, width, height, pixels, bitDepth);
  if (std::fclose(file) != 0 && result == kPngOk) {
    result = kPngLibraryError;
  }
  if (result != kPngOk) {
    std::remove(path);
  }
  return result;
}

int WriteGrayPngMemory(std::uint8_t** buffer, int* length, int width, int height, const std::uint8_t* pixels,
                       int bitDepth) {
  if (buffer == nullptr || length == nullptr || pixels == nullptr) {
    return kPngLibraryError;
  }
  *buffer = nullptr;
  *length = 0;
  MemorySink sink;
  int result = WritePngStream(nullptr, &sink, width, height, pixels, bitDepth);
  if (result == kPngOk && sink.length > static_cast<std::size_t>(INT32_MAX)) {
    result = kPngLibraryError;
  }
  if (result != kPngOk) {
    std::free(sink.data);
    return result;
  }
  *buffer = sink.data;
  *length = static_cast<int>(sink.length);
  return kPngOk;
}

int SavePngFile(const char* path, int width, int height, const std::uint8_t* pixels) {
  if (path == nullptr || pixels == nullptr) {
    return 0;
  }
  return MapPngWriterCode(WriteGrayPngFile(path, width, height, pixels, 8));
}
