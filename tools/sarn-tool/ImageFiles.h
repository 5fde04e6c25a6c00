// The one image reader of sarn-tool: a P5 PGM of maxval 255 or an 8-bit grey PNG, told apart by their content,
// or raw pixels when the caller gives the size. And the P5 PGM writer for processed images.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "core/GreyView.h"

namespace sarn::tool {

using core::GreyImage;

struct RawSize {
  int width = 0;
  int height = 0;
};

// The largest image file the tool reads.
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// Decodes image file bytes: raw when `rawSize` is given (the bytes must be exactly width x height), else PGM or
// PNG by content. False with a reason in `error`.
bool DecodeImage(const std::string& bytes, const std::optional<RawSize>& rawSize, GreyImage& image,
                 std::string& error);

// Reads and decodes the file at `path`.
bool ReadImageFile(const std::string& path, const std::optional<RawSize>& rawSize, GreyImage& image,
                   std::string& error);

// Takes "--size W H" out of the arguments; false with `error` when it is malformed.
bool TakeRawSize(Arguments& arguments, std::optional<RawSize>& rawSize, std::string& error);

// True when the image's size lies in the processing library's size window; else false with the one message
// every command gives for it.
bool InSizeWindow(int width, int height, std::string& error);

// A P5 PGM file of maxval 255.
std::vector<std::uint8_t> EncodePgm(const GreyImage& image);

}  // namespace sarn::tool
