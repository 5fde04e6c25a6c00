// NFIQ from image-quality features: a hand-set rule, monotone in every feature.
#pragma once

#include <array>

#include "detect/detector.h"

namespace sarn::nbis::nfiq {

struct NfiqFeatures {
  int foregroundBlocks = 0;
  int minutiae = 0;
  std::array<int, 5> reliableAbove{};     // minutiae with reliability above 0.5, 0.6, 0.7, 0.8, 0.9
  std::array<double, 4> levelShares{};    // shares of the foreground blocks at quality levels 1..4
};

struct NfiqValue {
  int nfiq = 5;             // 1 best .. 5 worst
  double confidence = 0.0;  // 0..1
};

NfiqFeatures MeasureFeatures(const detect::Detection& detection);

// The rule: the worst of the classes that the reliable minutiae, the quality levels and the foreground give.
// Never better with less foreground, fewer reliable minutiae or quality moved to lower levels.
NfiqValue RateFeatures(const NfiqFeatures& features);

}  // namespace sarn::nbis::nfiq
