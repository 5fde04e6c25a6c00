// minutiae IMAGE: the detector's minutiae after enhancement and contrast stretch, one a line in detector order:
// "x y direction reliability type" (direction 0..31, type 1 ending, 0 bifurcation).
#include <cstdio>
#include <vector>

#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"

namespace sarn::tool {
namespace {

int RunMinutiae(Arguments& arguments) {
  GreyImage image;
  if (const int code = TakeWindowedImage(arguments, 0, image); code != kExitOk) {
    return code;
  }
  if (arguments.size() != 1) {
    return ReportUsage("minutiae");
  }
  const int enhanced = EnhanceWithEngine(image.pixels.data(), image.width, image.height, kToolResolutionDpi);
  if (enhanced != 0 && enhanced != kCxfNoMinutiae) {
    return ReportFailure(arguments[0], "CXEnhanceImage", enhanced);
  }
  StretchContrast(image.pixels.data(), image.width, image.height);
  processing::DetectorResult detected;
  const int result = processing::Seams().detectMinutiae(image.pixels.data(), image.width, image.height, kToolBitDepth,
                                          kDetectorPixelsPerMillimetre, detected);
  if (result != 0) {
    return ReportFailure(arguments[0], "get_minutiae", result);
  }
  for (const processing::DetectedMinutia& m : detected.minutiae) {
    std::printf("%d %d %d %.2f %d\n", m.x, m.y, m.direction, m.reliability, m.type);
  }
  return kExitOk;
}

}  // namespace

SARN_TOOL_COMMAND("minutiae", "IMAGE [--size W H]", RunMinutiae);

}  // namespace sarn::tool
