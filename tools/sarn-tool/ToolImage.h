// Argument handling shared by the commands that take one IMAGE: "--size W H" and the image reader.
#pragma once

#include <string>

#include "ImageFiles.h"

namespace sarn::tool {

// Takes --size out of the arguments and reads arguments[index], an image within the size window. kExitOk, or
// after reporting the failure its exit code: kExitUsage for bad arguments, kExitFailure for a bad image.
int TakeWindowedImage(Arguments& arguments, std::size_t index, GreyImage& image);

// The same as a yes or no.
bool TakeImage(Arguments& arguments, std::size_t index, GreyImage& image);

// The image's resolution for the processing calls.
inline constexpr int kToolResolutionDpi = 500;
inline constexpr int kToolBitDepth = 8;

}  // namespace sarn::tool
