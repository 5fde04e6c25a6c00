// The picture of one comparison: two grey images side by side, each one's minutiae, the correspondences the
// matcher counted joined by lines, and the score in digits at the top left.
#pragma once

#include <vector>

#include "ImageFiles.h"
#include "fpgen/truth_drawing.h"
#include "nbis/bozorth_pairings.h"
#include "processing/ProcessingSeams.h"

namespace sarn::tool {

// Both images on a contact sheet of two; minutiae as squares with a direction tick, paired ones green, the rest
// red (left) or blue (right); a negative score is drawn with a minus sign.
fpgen::RgbImage DrawComparison(const GreyImage& left, const processing::MatcherList& leftMinutiae,
                               const GreyImage& right, const processing::MatcherList& rightMinutiae,
                               const std::vector<nbis::MinutiaPairing>& pairings, int score);

}  // namespace sarn::tool
