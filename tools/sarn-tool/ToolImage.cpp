#include "ToolImage.h"

#include "ToolSupport.h"

namespace sarn::tool {

bool TakeImage(Arguments& arguments, std::size_t index, GreyImage& image) {
  std::optional<RawSize> rawSize;
  std::string error;
  if (!TakeRawSize(arguments, rawSize, error)) {
    ReportError(error);
    return false;
  }
  if (arguments.size() <= index) {
    ReportError("missing IMAGE");
    return false;
  }
  if (!ReadImageFile(arguments[index], rawSize, image, error)) {
    ReportError(error);
    return false;
  }
  return true;
}

}  // namespace sarn::tool
