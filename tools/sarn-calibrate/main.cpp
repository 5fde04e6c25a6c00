// sarn-calibrate: runs the matcher and NFIQ calibration suites on synthetic impressions and reports whether the
// scores and NFIQ values land where the kit's thresholds expect them.
//
//   sarn-calibrate [--suite ci|full] [--source fpgen|patterns] [--matcher bozorth3|engine|both]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine_matcher.h"
#include "image_source.h"
#include "run_suite.h"
#include "suite.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: sarn-calibrate [--suite ci|full] [--source fpgen|patterns] [--matcher bozorth3|engine|both]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string suiteName = "ci", sourceName = "fpgen", matcherName = "bozorth3";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--suite" || arg == "--source") && i + 1 < argc)
      (arg == "--suite" ? suiteName : sourceName) = argv[++i];
    else if (arg == "--matcher" && i + 1 < argc)
      matcherName = argv[++i];
    else
      return Usage();
  }
  if (suiteName != "ci" && suiteName != "full") return Usage();
  if (matcherName != "bozorth3" && matcherName != "engine" && matcherName != "both") return Usage();
  std::unique_ptr<sarn::calibrate::ImageSource> source;
  if (sourceName == "patterns") source = sarn::calibrate::MakePatternSource();
  if (sourceName == "fpgen") source = sarn::calibrate::MakeFingerSource();
  if (!source) return Usage();
  sarn::calibrate::Suite suite = suiteName == "ci" ? sarn::calibrate::CiSuite() : sarn::calibrate::FullSuite();
  bool met = matcherName == "bozorth3"
                 ? sarn::calibrate::RunSuite(suite, *source, stdout)
                 : sarn::calibrate::RunEngineMatcher(suite, *source, matcherName == "both", stdout);
  return met ? 0 : 1;
}
