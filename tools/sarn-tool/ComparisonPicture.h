// The picture of one comparison: two grey images side by side, each one's minutiae, the correspondences the
// matcher counted joined by lines, and the score in digits at the top left.
#pragma once

#include <cstdint>
#include <vector>

#include "ImageFiles.h"
#include "nbis/bozorth_pairings.h"
#include "processing/ProcessingSeams.h"

namespace sarn::tool {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3, rows top-down
};

// Minutiae of a list drawn as small squares with a direction tick; paired ones in green, the rest in red (left)
// or blue (right); a negative score is drawn with a minus sign.
RgbPicture DrawComparison(const GreyImage& left, const processing::MatcherList& leftMinutiae, const GreyImage& right,
                          const processing::MatcherList& rightMinutiae,
                          const std::vector<nbis::MinutiaPairing>& pairings, int score);

}  // namespace sarn::tool
