// 8-bit greyscale, non-interlaced PNG images in files and in memory. Images are one byte a pixel, rows top-down,
// width x height bytes.
#pragma once

#include <cstdint>

// Results of the PNG functions (0 success).
enum PngStatus {
  kPngOk = 0,
  kPngNotPng = -1,
  kPngCannotOpen = -2,
  kPngNoStruct = -3,
  kPngNoInfo = -4,
  kPngLibraryError = -5,
  kPngBadBitDepth = -6,
  kPngBadColourType = -7,
  kPngInterlaced = -8,
  kPngHeightTooLarge = -9,
};

// The largest image the readers accept: a side of 16,384 pixels and 2^26 pixels in all.
inline constexpr int kPngMaxSide = 16384;
inline constexpr long long kPngMaxPixels = 1LL << 26;

// Writes `pixels` as an 8-bit grey PNG file at `path`; 0 without writing when the path or the pixels are NULL,
// else WriteGrayPngFile's code mapped to -106 .. -114 (-1 to -106, ... -9 to -114).
int SavePngFile(const char* path, int width, int height, const std::uint8_t* pixels);

// The code SavePngFile gives for a code of the PNG writers.
int MapPngWriterCode(int pngCode);

// File writer (mode 0600); a failing writer removes its file. 0, -2, -3, -4, -5, -9.
int WriteGrayPngFile(const char* path, int width, int height, const std::uint8_t* pixels, int bitDepth);

// Memory writer: a new malloc'd buffer (the caller frees it) and its length. 0, -3, -4, -5, -9.
int WriteGrayPngMemory(std::uint8_t** buffer, int* length, int width, int height, const std::uint8_t* pixels,
                       int bitDepth);

// Readers: a new malloc'd buffer of width x height bytes. 0, -1 .. -8.
int ReadGrayPngFile(const char* path, int* width, int* height, std::uint8_t** pixels);
int ReadGrayPngMemory(const std::uint8_t* bytes, int length, int* width, int* height, std::uint8_t** pixels);

// 1 when the first four bytes are those of the PNG signature, else 0.
int IsPngFile(const char* path);
int IsPngMemory(const std::uint8_t* bytes);
