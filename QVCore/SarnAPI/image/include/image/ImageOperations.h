// What the capture session does with an image: its NFIQ, its ISO/IEC 19794-4 record and the saved picture files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "image/GrayImage.h"

namespace sarn::core::image {

inline constexpr int kImageRecordFailed = -1;

// 0 with the NFIQ stored; otherwise the library's code, `nfiq` unchanged, and a log line.
int CheckFingerPrintQuality(int* nfiq, const GrayImage& image);

// The record into `out` (its whole capacity is offered) and `*length`; 0, or -1 with a log line and length 0.
struct RecordRequest {
  int compression = 2;
  int fingerPosition = 0;
  int impressionType = 0;
  int certified = 0;
};
int ConvertRawToISO(std::span<std::uint8_t> out, int* length, const GrayImage& image, const RecordRequest& request);

// The BMP or PNG picture of `image` in a new file (0600, no link followed, never over an existing file). True when
// the whole file was written; on failure nothing is left at `file`.
bool SaveBmpFile(const std::filesystem::path& file, const GrayImage& image);
bool SavePngFile(const std::filesystem::path& file, const GrayImage& image);

}  // namespace sarn::core::image
