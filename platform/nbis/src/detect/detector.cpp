#include "detect/detector.h"

#include <algorithm>
#include <cmath>

#include "detect/binarise.h"
#include "detect/candidates.h"
#include "detect/directions.h"
#include "detect/false_minutiae.h"
#include "detect/reliability.h"
#include "detect/skeleton.h"

namespace sarn::nbis::detect {
namespace {

void KeepMostReliable(std::vector<core::Minutia>& minutiae) {
  if (minutiae.size() <= size_t(NBIS_MAX_DETECTED_MINUTIAE)) return;
  std::stable_sort(minutiae.begin(), minutiae.end(),
                   [](const core::Minutia& a, const core::Minutia& b) { return a.reliability > b.reliability; });
  minutiae.resize(NBIS_MAX_DETECTED_MINUTIAE);
}

void SortTopToBottom(std::vector<core::Minutia>& minutiae) {
  std::stable_sort(minutiae.begin(), minutiae.end(), [](const core::Minutia& a, const core::Minutia& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
}

}  // namespace

core::MinutiaKind KindOfDetectorType(int type) {
  return type == NBIS_RIDGE_ENDING ? core::MinutiaKind::kRidgeEnding : core::MinutiaKind::kBifurcation;
}

int DetectorTypeOf(core::MinutiaKind kind) {
  return kind == core::MinutiaKind::kRidgeEnding ? NBIS_RIDGE_ENDING : NBIS_BIFURCATION;
}

bool ValidParameters(const lfsparms& p) {
  // The measuring window is an odd number of whole blocks.
  bool sizes = p.blockSize > 0 && p.blockSize <= 64 && p.windowSize >= p.blockSize && p.windowSize <= 128 &&
               p.windowSize % p.blockSize == 0 && (p.windowSize / p.blockSize) % 2 == 1 && p.numDirections >= 4 &&
               p.numDirections <= 64;
  bool lengths = p.binaryRowHalfLength >= 1 && p.binaryRowHalfLength <= 16 && p.binaryMeanHalfWindow >= 1 &&
                 p.binaryMeanHalfWindow <= 32 && p.directionTraceSteps >= 1 && p.directionTraceSteps <= 64;
  bool removal = p.borderMarginPx >= 0 && p.foregroundMarginPx >= 0 && p.foregroundMarginPx <= 256 &&
                 p.islandLengthPx >= 0 && p.islandLengthPx <= 256 && p.spurLengthPx >= 0 && p.spurLengthPx <= 256 &&
                 p.bridgeLengthPx >= 0 && p.bridgeLengthPx <= 256 && p.breakGapPx >= 0 && p.minSeparationPx >= 0 &&
                 p.contactEdgeReachPx >= 0 && p.contactEdgeReachPx <= 256;
  bool reliability = p.reliabilityRadiusMm > 0 && p.reliabilityRadiusMm < 10 && p.idealMean > 0 && p.idealStd > 0;
  return sizes && lengths && removal && reliability;
}

DetectStatus DetectMinutiae(std::span<const uint8_t> pixels, int width, int height, double ippmm,
                            const lfsparms& params, Detection& out) {
  if (width < NBIS_MIN_IMAGE_SIDE || height < NBIS_MIN_IMAGE_SIDE || width > NBIS_MAX_IMAGE_SIDE ||
      height > NBIS_MAX_IMAGE_SIDE || pixels.size() < size_t(width) * size_t(height) || !std::isfinite(ippmm) ||
      ippmm <= 0 || !ValidParameters(params))
    return DetectStatus::BadArgument;
  GreyView image{pixels.data(), width, height};
  out.maps = ComputeBlockMaps(image, params);
  out.binary = Binarise(image, out.maps, params);
  Grid<uint8_t> skeleton = Thin(out.binary, kRidge);
  int reach = std::max({params.islandLengthPx, params.spurLengthPx, params.bridgeLengthPx, 1});
  std::vector<Candidate> candidates = FindCandidates(skeleton, out.maps, params, reach);
  std::vector<bool> keep = KeepTrueMinutiae(candidates, out.maps, params, width, height);
  out.minutiae.clear();
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!keep[i]) continue;
    const Candidate& c = candidates[i];
    const int steps = DirectionCode(c.angle, NBIS_NUM_DIRECTIONS, 2 * kPi);
    out.minutiae.push_back(core::Minutia{c.at.x, c.at.y, KindOfDetectorType(c.type),
                                         core::MinutiaAngle::FromDetectorSteps(steps),
                                         Reliability(image, out.maps, params, ippmm, c.at.x, c.at.y)});
  }
  KeepMostReliable(out.minutiae);
  SortTopToBottom(out.minutiae);
  return DetectStatus::Ok;
}

}  // namespace sarn::nbis::detect
