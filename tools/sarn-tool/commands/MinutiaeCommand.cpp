// minutiae IMAGE: the detector's minutiae after enhancement and contrast stretch, one a line in detector order:
// "x y direction reliability type" (direction 0..31, type 1 ending, 0 bifurcation).
#include <cstdio>

#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/Extraction.h"
#include "processing/TemplateRoute.h"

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
  const core::MutableGreyView view{image.pixels.data(), image.width, image.height, kToolResolutionDpi};
  const int enhanced = processing::Enhance(view);
  if (enhanced != 0 && enhanced != kCxfNoMinutiae) {
    return ReportFailure(arguments[0], "CXEnhanceImage", enhanced);
  }
  const auto detected = processing::Detect(view);
  if (!detected) {
    return ReportFailure(arguments[0], "get_minutiae", detected.error());
  }
  for (const core::Minutia& m : detected->minutiae) {
    const int type = m.kind == core::MinutiaKind::kRidgeEnding ? 1 : 0;
    std::printf("%d %d %d %.2f %d\n", m.x, m.y, m.angle.DetectorSteps(), m.reliability, type);
  }
  return kExitOk;
}

}  // namespace

SARN_TOOL_COMMAND("minutiae", "IMAGE [--size W H]", RunMinutiae);

}  // namespace sarn::tool
