// enhance IMAGE OUT.pgm: the minutiae engine's processed image.
#include <vector>

#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"

namespace sarn::tool {
namespace {

int RunEnhance(Arguments& arguments) {
  GreyImage image;
  if (!TakeImage(arguments, 0, image)) {
    return kExitFailure;
  }
  if (arguments.size() != 2) {
    return ReportUsage("enhance");
  }
  auto& seams = processing::Seams();
  const int init = seams.engineInit();
  if (init != 0) {
    seams.engineTerminate();
    return ReportFailure("EngineInit", init);
  }
  std::vector<std::uint8_t> scratch(kEngineScratchTemplateBytes);
  int scratchLength = 0;
  const int result = seams.enhanceImage(image.width, image.height, image.pixels.data(), kToolResolutionDpi,
                                        scratch.data(), &scratchLength);
  seams.engineTerminate();
  if (result != 0 && result != kCxfNoMinutiae) {
    return ReportFailure("CXEnhanceImage", result);
  }
  return WriteOutputFile(arguments[1], EncodePgm(image)) ? kExitOk : kExitFailure;
}

}  // namespace

SARN_TOOL_COMMAND("enhance", "IMAGE OUT.pgm [--size W H]", RunEnhance);

}  // namespace sarn::tool
