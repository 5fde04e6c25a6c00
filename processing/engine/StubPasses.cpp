// Placeholders for the passes that are still to be written: each leaves its outputs as they are. The mask
// reports no foreground (measure 255), the edge ratio 0 and the detector no minutia. Each one goes as its pass
// lands in a file of its own.
#include "engine/EnginePassFunctions.h"

namespace sarn::engine {

namespace {
constexpr int32_t kNoForegroundMeasure = 255;
}  // namespace

void EngineBoxSmooth3(RowImage&) {}
void EngineBoxMean(RowImage&, int32_t) {}
void EngineNormalizeContrast(const RowImage&, RowImage&, int32_t) {}
void EngineBlockOrientation(const RowImage&, int32_t, BlockMap&, BlockMap&) {}
void EngineMaskWeakBlocks(BlockMap&, const BlockMap&, int32_t) {}
void EngineBlockSingularPoints(const BlockMap&, SingularPointList&) {}
void EngineOrientationField(RowImage&, RowImage&, int32_t, int32_t, int32_t, bool) {}
void EngineLocateSingularPoints(const RowImage&, SingularPointList&, SingularPointList&) {}
int32_t EngineForegroundMask(RowImage&, const RowImage&, const SingularPointList&, int32_t, int32_t) {
  return kNoForegroundMeasure;
}
void EngineFillMaskHoles(RowImage&) {}
void EngineOrientedSmooth(RowImage&, const RowImage&) {}
void EngineBinarizeTwoMeans(const RowImage&, RowImage&, int32_t, int32_t) {}
void EngineEdgeDensity(RowImage&, const RowImage&, int32_t) {}
void EngineAdaptiveBinarize(RowImage&, const RowImage&, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void EngineBinarizeLocalMean(RowImage&, int32_t) {}
void EngineBinaryOrientedSmooth(RowImage&, int32_t, int32_t) {}
void EngineSmoothingLevels(const RowImage&, RowImage&, RowImage&, const SingularPointList&, int32_t, int32_t,
                           int32_t, int32_t, int32_t) {}
void EngineLevelSmooth(RowImage&, const RowImage&, RowImage&) {}
void EngineMajority3(RowImage&) {}
uint8_t EngineEdgeRatio(const RowImage&, const RowImage&) { return 0; }
void EngineThin(RowImage&, int32_t) {}
void EngineBridgeGaps(RowImage&, const RowImage&) {}
void EngineRepairJunctions(RowImage&, const RowImage&) {}
void EngineDetectMinutiae(RowImage&, const RowImage&, MinutiaList&) {}
void EngineFilterMinutiae(const RowImage*, const RowImage&, MinutiaList&, bool, bool) {}
void EngineCompactMinutiae(MinutiaList&) {}

}  // namespace sarn::engine
