// fir IMAGE OUT.fir [--compression 0|2|5]: an ISO/IEC 19794-4 record as the core library makes it.
#include <vector>

#include "ToolImage.h"
#include "ToolSupport.h"
#include "processing/ImageRecord.h"
#include "processing/ProcessingApi.h"

namespace sarn::tool {
namespace {

constexpr int kDefaultCompression = 2;

int RunFir(Arguments& arguments) {
  std::string error;
  const auto compressionText = TakeOption(arguments, "--compression", error);
  const auto compression = compressionText ? ParseInt(*compressionText) : std::optional<int>(kDefaultCompression);
  if (!error.empty() || !compression) {
    return ReportUsage("fir");
  }
  GreyImage image;
  if (const int code = TakeWindowedImage(arguments, 0, image); code != kExitOk) {
    return code;
  }
  if (arguments.size() != 2) {
    return ReportUsage("fir");
  }
  // Room for the record of any compression: PNG data can be a little larger than the pixels.
  std::vector<std::uint8_t> record(kFirHeaderBytes + kFirFingerHeaderBytes + 2 * image.pixels.size() + 4096);
  int size = 0;
  const int result = processing::GetFIRFromRaw(record, &size, image.pixels.data(), image.width, image.height,
                                               kToolBitDepth, kToolResolutionDpi, *compression, 0, 0, 0);
  if (result != kCxOk) {
    return ReportFailure(arguments[0], "CXGetFIRFromRaw", result);
  }
  record.resize(static_cast<std::size_t>(size));
  return WriteOutputFile(arguments[1], record) ? kExitOk : kExitFailure;
}

}  // namespace

SARN_TOOL_COMMAND("fir", "IMAGE OUT.fir [--compression 0|2|5] [--size W H]", RunFir);

}  // namespace sarn::tool
