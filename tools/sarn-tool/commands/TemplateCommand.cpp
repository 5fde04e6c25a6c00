// template IMAGE OUT.iso [--fingerjet]: an ISO/IEC 19794-2 template as the scanner plug-in makes it.
#include <vector>

#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/ProcessingApi.h"

namespace sarn::tool {
namespace {

int RunTemplate(Arguments& arguments) {
  const bool fingerJet = TakeFlag(arguments, "--fingerjet");
  GreyImage image;
  if (const int code = TakeWindowedImage(arguments, 0, image); code != kExitOk) {
    return code;
  }
  if (arguments.size() != 2) {
    return ReportUsage("template");
  }
  std::vector<std::uint8_t> record(kFingerJetRecordBytes);
  int size = 0;
  const int result = processing::GetTemplateFromRaw(record, &size, image.pixels.data(), image.width, image.height,
                                                    kToolBitDepth, kToolResolutionDpi, 0, 0, 0, 0, fingerJet ? 1 : 0);
  if (result != kCxOk) {
    return ReportFailure(arguments[0], "CXGetTemplateFromRaw", result);
  }
  record.resize(static_cast<std::size_t>(size));
  return WriteOutputFile(arguments[1], record) ? kExitOk : kExitFailure;
}

}  // namespace

SARN_TOOL_COMMAND("template", "IMAGE OUT.iso [--fingerjet] [--size W H]", RunTemplate);

}  // namespace sarn::tool
