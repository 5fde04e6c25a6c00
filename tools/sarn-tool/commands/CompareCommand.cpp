// compare PROBE.iso GALLERY.iso...: the score of the probe against each gallery record, one a line in the order
// given; a failure code is printed as the score, and the gallery file named with it on standard error. Exits
// with 1 when the probe is not a record that scores, or when no gallery record could be scored.
#include <cstdio>

#include "ToolSupport.h"
#include "processing/TemplateComparison.h"

namespace sarn::tool {
namespace {

constexpr std::size_t kMaxRecordFileBytes = 1 << 20;

int Score(const std::string& probe, const std::string& gallery) {
  return GetScore(reinterpret_cast<const std::uint8_t*>(probe.data()), static_cast<int>(probe.size()),
                  reinterpret_cast<const std::uint8_t*>(gallery.data()), static_cast<int>(gallery.size()));
}

int RunCompare(Arguments& arguments) {
  if (arguments.size() < 2) {
    return ReportUsage("compare");
  }
  std::string probe;
  std::string error;
  if (!ReadInputFile(arguments[0], kMaxRecordFileBytes, probe, error)) {
    ReportError(error);
    return kExitFailure;
  }
  if (const int itself = Score(probe, probe); itself < 0) {
    return ReportFailure(arguments[0], "GetScore", itself);
  }
  bool anyScored = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string gallery;
    if (!ReadInputFile(arguments[i], kMaxRecordFileBytes, gallery, error)) {
      ReportError(error);
      return kExitFailure;
    }
    const int score = Score(probe, gallery);
    std::printf("%d\n", score);
    if (score < 0) {
      ReportFailure(arguments[i], "GetScore", score);
    } else {
      anyScored = true;
    }
  }
  return anyScored ? kExitOk : kExitFailure;
}

}  // namespace

SARN_TOOL_COMMAND("compare", "PROBE.iso GALLERY.iso...", RunCompare);

}  // namespace sarn::tool
