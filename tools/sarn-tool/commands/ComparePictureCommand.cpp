// compare-picture A.pgm B.pgm OUT.png: both images side by side with their minutiae, the correspondences the
// matcher counted joined by lines, and the score, written as an RGB PNG; the score is also printed.
#include <cstdio>
#include <vector>

#include "ComparisonPicture.h"
#include "ToolImage.h"
#include "ToolSupport.h"
#include "fpgen/image_io.h"
#include "nbis/bozorth_pairings.h"
#include "processing/ProcessingApi.h"
#include "processing/TemplateComparison.h"

namespace sarn::tool {
namespace {

// The kit's template of an image, and the matcher list the comparison reads from it.
bool MatcherListOf(const GreyImage& image, std::vector<std::uint8_t>& record, processing::MatcherList& list) {
  record.assign(kFingerJetRecordBytes, 0);
  int size = 0;
  const int result = processing::GetTemplateFromRaw(record, &size, image.pixels.data(), image.width, image.height,
                                                    kToolBitDepth, kToolResolutionDpi, 0, 0, 0, 0, 0);
  if (result != kCxOk) {
    ReportFailure("CXGetTemplateFromRaw", result);
    return false;
  }
  record.resize(static_cast<std::size_t>(size));
  FmrMinutiaeTable table;
  if (FmrToXyt(record.data(), size, &table) == 1) {
    if (auto pruned = processing::PruneXyt(table)) list = std::move(*pruned);
  }
  return true;
}

xyt_struct ToXyt(const processing::MatcherList& list) {
  xyt_struct xyt{};
  xyt.nrows = static_cast<int>(std::min<std::size_t>(list.x.size(), MAX_BOZORTH_MINUTIAE));
  for (int i = 0; i < xyt.nrows; ++i) {
    xyt.xcol[i] = list.x[i];
    xyt.ycol[i] = list.y[i];
    xyt.thetacol[i] = list.theta[i];
  }
  return xyt;
}

int RunComparePicture(Arguments& arguments) {
  if (arguments.size() != 3) {
    return ReportUsage("compare-picture");
  }
  GreyImage images[2];
  std::vector<std::uint8_t> records[2];
  processing::MatcherList lists[2];
  for (int i = 0; i < 2; ++i) {
    std::string error;
    if (!ReadImageFile(arguments[i], std::nullopt, images[i], error)) {
      ReportError(error);
      return kExitFailure;
    }
    if (!MatcherListOf(images[i], records[i], lists[i])) return kExitFailure;
  }
  // The score as the kit's comparison gives it; the pairings from the same matcher on the same lists.
  const int score = GetScore(records[0].data(), static_cast<int>(records[0].size()), records[1].data(),
                             static_cast<int>(records[1].size()));
  std::vector<nbis::MinutiaPairing> pairings;
  if (score > 0) {
    auto probe = std::make_unique<xyt_struct>(ToXyt(lists[0]));
    auto gallery = std::make_unique<xyt_struct>(ToXyt(lists[1]));
    nbis::CompareWithPairings(*probe, *gallery, pairings);
  }
  const fpgen::RgbImage picture = DrawComparison(images[0], lists[0], images[1], lists[1], pairings, score);
  auto png = fpgen::EncodePngRgb(picture.width, picture.height, picture.pixels);
  if (!png) {
    ReportError(png.error().Text());
    return kExitFailure;
  }
  if (!WriteOutputFile(arguments[2], png.value())) return kExitFailure;
  std::printf("score %d, %zu correspondences\n", score, pairings.size());
  return kExitOk;
}

}  // namespace

SARN_TOOL_COMMAND("compare-picture", "A.pgm B.pgm OUT.png", RunComparePicture);

}  // namespace sarn::tool
