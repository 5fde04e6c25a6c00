// Reading the 8-bit grey image files the simulated scanner serves: binary PGM and PNG.
#pragma once

#include <filesystem>
#include <string>

#include "fpgen/grey_image.h"

namespace sarn::cg4sim {

inline constexpr std::size_t kMaxImageFileBytes = 16 * 1024 * 1024;

// Reads a binary PGM (maximum value 255) or an 8-bit grey PNG, chosen by the file's first bytes. False with a
// reason in `error` when the file cannot be read or is not such an image.
bool ReadGreyImageFile(const std::filesystem::path& file, fpgen::GreyImage& image, std::string& error);

}  // namespace sarn::cg4sim
