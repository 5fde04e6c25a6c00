#include "ToolImage.h"

#include "ToolSupport.h"

namespace sarn::tool {

int TakeWindowedImage(Arguments& arguments, std::size_t index, GreyImage& image) {
  std::optional<RawSize> rawSize;
  std::string error;
  if (!TakeRawSize(arguments, rawSize, error)) {
    ReportError(error);
    return kExitUsage;
  }
  if (arguments.size() <= index) {
    ReportError("missing IMAGE");
    return kExitUsage;
  }
  const std::string& path = arguments[index];
  if (rawSize && !InSizeWindow(rawSize->width, rawSize->height, error)) {
    ReportError(path + ": " + error);
    return kExitFailure;
  }
  if (!ReadImageFile(path, rawSize, image, error)) {
    ReportError(error);
    return kExitFailure;
  }
  if (!InSizeWindow(image.width, image.height, error)) {
    ReportError(path + ": " + error);
    return kExitFailure;
  }
  return kExitOk;
}

bool TakeImage(Arguments& arguments, std::size_t index, GreyImage& image) {
  return TakeWindowedImage(arguments, index, image) == kExitOk;
}

}  // namespace sarn::tool
