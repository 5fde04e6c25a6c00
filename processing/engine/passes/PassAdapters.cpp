// The driver's pass table calls the passes on the run's row images; these forms hand each pass a view of them
// and its settings.
#include "Binarization.h"
#include "BlockOrientation.h"
#include "ForegroundMask.h"
#include "MinutiaDetection.h"
#include "MinutiaFilter.h"
#include "OrientationField.h"
#include "RidgeSmoothing.h"
#include "SingularPoints.h"
#include "SkeletonRepair.h"
#include "Smoothing.h"
#include "Thinning.h"
#include "engine/EnginePassFunctions.h"

namespace sarn::engine {

void EngineBoxSmooth3(RowImage& image) { EngineBoxSmooth3(ViewOf(image)); }

void EngineBoxMean(RowImage& image, int32_t radius) { EngineBoxMean(ViewOf(image), radius); }

void EngineNormalizeContrast(const RowImage& source, RowImage& mean, int32_t radius) {
  EngineNormalizeContrast(ViewOf(source), ViewOf(mean), radius);
}

void EngineBlockOrientation(const RowImage& grey, int32_t flatThreshold, BlockMap& codes, BlockMap& weakness) {
  EngineBlockOrientation(ViewOf(grey), flatThreshold, codes, weakness);
}

void EngineOrientationField(RowImage& grey, RowImage& field, int32_t radius, int32_t weaknessRadius,
                            int32_t flatThreshold, bool squaredDifferences) {
  EngineOrientationField({radius, weaknessRadius, flatThreshold, squaredDifferences}, ViewOf(grey), ViewOf(field));
}

void EngineLocateSingularPoints(const RowImage& field, SingularPointList& blockPoints, SingularPointList& points) {
  EngineLocateSingularPoints(ViewOf(field), blockPoints, points);
}

int32_t EngineForegroundMask(RowImage& field, const RowImage& weakness, const SingularPointList& points,
                             int32_t halfWindow, int32_t weaknessLimit) {
  return EngineForegroundMask(ViewOf(field), ViewOf(weakness), points, halfWindow, weaknessLimit);
}

void EngineFillMaskHoles(RowImage& map) { EngineFillMaskHoles(ViewOf(map)); }

void EngineOrientedSmooth(RowImage& source, const RowImage& field) {
  EngineOrientedSmooth(ViewOf(source), ViewOf(field));
}

void EngineBinarizeTwoMeans(const RowImage& source, RowImage& out, int32_t smallRadius, int32_t largeRadius) {
  EngineBinarizeTwoMeans(ViewOf(source), ViewOf(out), smallRadius, largeRadius);
}

void EngineEdgeDensity(RowImage& binary, const RowImage& field, int32_t radius) {
  EngineEdgeDensity(ViewOf(binary), ViewOf(field), radius);
}

void EngineAdaptiveBinarize(RowImage& source, const RowImage& density, int32_t densityHigh, int32_t densityLow,
                            int32_t smallRadius, int32_t middleRadius, int32_t largeRadius) {
  EngineAdaptiveBinarize(ViewOf(source), ViewOf(density),
                         {densityHigh, densityLow, smallRadius, middleRadius, largeRadius});
}

void EngineBinarizeLocalMean(RowImage& source, int32_t radius) { EngineBinarizeLocalMean(ViewOf(source), radius); }

void EngineBinaryOrientedSmooth(RowImage& source, int32_t radius, int32_t passes) {
  EngineBinaryOrientedSmooth(ViewOf(source), radius, passes);
}

void EngineSmoothingLevels(const RowImage& source, RowImage& field, RowImage& levels,
                           const SingularPointList& points, int32_t radius, int32_t weaknessHigh,
                           int32_t weaknessLow, int32_t base, int32_t steps) {
  EngineSmoothingLevels(ViewOf(source), ViewOf(field), ViewOf(levels), points,
                        {radius, weaknessHigh, weaknessLow, base, steps});
}

void EngineLevelSmooth(RowImage& source, const RowImage& field, RowImage& levels) {
  EngineLevelSmooth(ViewOf(source), ViewOf(field), ViewOf(levels));
}

void EngineMajority3(RowImage& binary) { EngineMajority3(ViewOf(binary)); }

uint8_t EngineEdgeRatio(const RowImage& binary, const RowImage& mask) {
  return static_cast<uint8_t>(EngineEdgeRatio(ViewOf(binary), ViewOf(mask)));
}

void EngineThin(RowImage& skeleton, int32_t iterationLimit) { EngineThin(ViewOf(skeleton), iterationLimit); }

void EngineBridgeGaps(RowImage& skeleton, const RowImage& field) {
  EngineBridgeGaps(ViewOf(skeleton), ViewOf(field));
}

void EngineRepairJunctions(RowImage& skeleton, const RowImage& field) {
  EngineRepairJunctions(ViewOf(skeleton), ViewOf(field));
}

void EngineDetectMinutiae(RowImage& skeleton, const RowImage& field, MinutiaList& minutiae) {
  EngineDetectMinutiae(ViewOf(skeleton), ViewOf(field), minutiae);
}

void EngineFilterMinutiae(const RowImage* sourceCopy, const RowImage& field, MinutiaList& minutiae,
                          bool pairFilter, bool goodImage) {
  const RowView source = sourceCopy != nullptr ? ViewOf(*sourceCopy) : RowView{};
  EngineFilterMinutiae(source, ViewOf(field), minutiae, {pairFilter, goodImage});
}

}  // namespace sarn::engine
