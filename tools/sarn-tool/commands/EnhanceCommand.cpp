// enhance IMAGE OUT.pgm: the minutiae engine's processed image.
#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/Extraction.h"

namespace sarn::tool {
namespace {

int RunEnhance(Arguments& arguments) {
  GreyImage image;
  if (const int code = TakeWindowedImage(arguments, 0, image); code != kExitOk) {
    return code;
  }
  if (arguments.size() != 2) {
    return ReportUsage("enhance");
  }
  const int result = EnhanceWithEngine(image.pixels.data(), image.width, image.height, kToolResolutionDpi);
  if (result != 0 && result != kCxfNoMinutiae) {
    return ReportFailure(arguments[0], "CXEnhanceImage", result);
  }
  return WriteOutputFile(arguments[1], EncodePgm(image)) ? kExitOk : kExitFailure;
}

}  // namespace

SARN_TOOL_COMMAND("enhance", "IMAGE OUT.pgm [--size W H]", RunEnhance);

}  // namespace sarn::tool
