#include "nfiq/nfiq_rule.h"

#include <algorithm>

namespace sarn::nbis::nfiq {
namespace {

constexpr std::array<double, 5> kReliabilityThresholds{0.5, 0.6, 0.7, 0.8, 0.9};

// Lower bounds of each feature for NFIQ 1, 2, 3 and 4; below the last the feature gives 5. Reliable minutiae
// alone never give 5: an image without them is judged by its flow and foreground.
constexpr std::array<double, 4> kReliableMinutiaeBounds{22.0, 12.0, 5.0, 0.0};  // mean of the five counts
constexpr std::array<double, 4> kMeanLevelBounds{0.78, 0.68, 0.55, 0.40};     // mean quality level / 4
constexpr std::array<double, 4> kForegroundBounds{400.0, 250.0, 150.0, 60.0};  // blocks

int ClassOf(double value, const std::array<double, 4>& bounds) {
  for (int k = 0; k < 4; ++k)
    if (value >= bounds[k]) return k + 1;
  return 5;
}

double MeanReliable(const NfiqFeatures& f) {
  double sum = 0;
  for (int count : f.reliableAbove) sum += std::max(count, 0);
  return sum / f.reliableAbove.size();
}

double MeanLevel(const NfiqFeatures& f) {
  double sum = 0;
  for (int level = 1; level <= 4; ++level) sum += level * std::clamp(f.levelShares[level - 1], 0.0, 1.0);
  return sum / 4.0;
}

}  // namespace

NfiqFeatures MeasureFeatures(const detect::Detection& detection) {
  NfiqFeatures f;
  std::array<int, 4> levels{};
  for (int q : detection.maps.quality.cells)
    if (q >= 1 && q <= 4) ++levels[q - 1], ++f.foregroundBlocks;
  for (int k = 0; k < 4 && f.foregroundBlocks > 0; ++k) f.levelShares[k] = double(levels[k]) / f.foregroundBlocks;
  f.minutiae = int(detection.minutiae.size());
  for (const detect::DetectedMinutia& m : detection.minutiae)
    for (int k = 0; k < 5; ++k)
      if (m.reliability > kReliabilityThresholds[k]) ++f.reliableAbove[k];
  return f;
}

NfiqValue RateFeatures(const NfiqFeatures& f) {
  const double reliable = MeanReliable(f), level = MeanLevel(f), foreground = std::max(f.foregroundBlocks, 0);
  NfiqValue v;
  v.nfiq = std::max({ClassOf(reliable, kReliableMinutiaeBounds), ClassOf(level, kMeanLevelBounds),
                     ClassOf(foreground, kForegroundBounds)});
  // How far the weakest feature reaches towards the bound of NFIQ 1.
  v.confidence = std::clamp(std::min({reliable / kReliableMinutiaeBounds[0], level / kMeanLevelBounds[0],
                                      foreground / kForegroundBounds[0]}),
                            0.0, 1.0);
  return v;
}

}  // namespace sarn::nbis::nfiq
