// Image files (8-bit grey PGM and PNG) and all-or-nothing file writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fpgen/grey_image.h"
#include "fpgen/result.h"

namespace fpgen {

using Bytes = std::vector<std::uint8_t>;

enum class ImageFormat { Pgm, Png };
// By the name's extension (".pgm" or ".png", any case); empty for any other.
std::optional<ImageFormat> ImageFormatOf(const std::filesystem::path& file);

Bytes EncodePgm(const GreyImage& image);
Result<Bytes> EncodePng(const GreyImage& image);
// An 8-bit RGB PNG from width x height x 3 bytes.
Result<Bytes> EncodePngRgb(int width, int height, const Bytes& rgb);
Result<Bytes> EncodeImage(const GreyImage& image, ImageFormat format);

// Binary PGM (P5, maxval 255) or 8-bit grey PNG, told apart by their first bytes; anything else is refused.
Result<GreyImage> DecodeImage(const Bytes& bytes);
Result<GreyImage> ReadImageFile(const std::filesystem::path& file);
Result<Bytes> ReadFileBytes(const std::filesystem::path& file);

// Writes each file under a temporary name beside it, then renames them all into place; on any failure the
// temporary files are removed and no named file is touched (the error names the file).
std::optional<Error> WriteFilesAtomically(const std::vector<std::pair<std::filesystem::path, Bytes>>& files);

}  // namespace fpgen
