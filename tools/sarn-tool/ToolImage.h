// Argument handling shared by the commands that take one IMAGE: "--size W H" and the image reader.
#pragma once

#include <string>

#include "ImageFiles.h"

namespace sarn::tool {

// Takes --size out of the arguments and reads arguments[index]; false after reporting the failure.
bool TakeImage(Arguments& arguments, std::size_t index, GreyImage& image);

// The image's resolution for the processing calls.
inline constexpr int kToolResolutionDpi = 500;
inline constexpr int kToolBitDepth = 8;

}  // namespace sarn::tool
