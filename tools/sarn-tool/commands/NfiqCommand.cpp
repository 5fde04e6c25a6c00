// nfiq IMAGE: prints the image's NFIQ value.
#include <cstdio>

#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/ProcessingApi.h"

namespace sarn::tool {
namespace {

int RunNfiq(Arguments& arguments) {
  GreyImage image;
  if (const int code = TakeWindowedImage(arguments, 0, image); code != kExitOk) {
    return code;
  }
  if (arguments.size() != 1) {
    return ReportUsage("nfiq");
  }
  int nfiq = 0;
  const int result =
      CXGetNFIQValue(&nfiq, image.pixels.data(), image.width, image.height, kToolBitDepth, kToolResolutionDpi);
  if (result != kCxOk) {
    return ReportFailure(arguments[0], "CXGetNFIQValue", result);
  }
  std::printf("%d\n", nfiq);
  return kExitOk;
}

}  // namespace

SARN_TOOL_COMMAND("nfiq", "IMAGE [--size W H]", RunNfiq);

}  // namespace sarn::tool
