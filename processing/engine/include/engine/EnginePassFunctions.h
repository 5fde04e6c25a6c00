// The engine's pass functions that make up the default pass table (EnginePasses.h documents each one).
#pragma once

#include <cstdint>

#include "engine/BlockMap.h"
#include "engine/EngineFeatures.h"
#include "engine/RowImage.h"

namespace sarn::engine {

void EngineBoxSmooth3(RowImage& image);
void EngineBoxMean(RowImage& image, int32_t radius);
void EngineNormalizeContrast(const RowImage& source, RowImage& mean, int32_t radius);
void EngineBlockOrientation(const RowImage& grey, int32_t flatThreshold, BlockMap& codes, BlockMap& weakness);
void EngineMaskWeakBlocks(BlockMap& codes, const BlockMap& weakness, int32_t weaknessLimit);
void EngineBlockSingularPoints(const BlockMap& codes, SingularPointList& blockPoints);
void EngineOrientationField(RowImage& grey, RowImage& field, int32_t radius, int32_t weaknessRadius,
                            int32_t flatThreshold, bool squaredDifferences);
void EngineLocateSingularPoints(const RowImage& field, SingularPointList& blockPoints, SingularPointList& points);
int32_t EngineForegroundMask(RowImage& field, const RowImage& weakness, const SingularPointList& points,
                             int32_t halfWindow, int32_t weaknessLimit);
void EngineFillMaskHoles(RowImage& map);
void EngineOrientedSmooth(RowImage& source, const RowImage& field);
void EngineBinarizeTwoMeans(const RowImage& source, RowImage& out, int32_t smallRadius, int32_t largeRadius);
void EngineEdgeDensity(RowImage& binary, const RowImage& field, int32_t radius);
void EngineAdaptiveBinarize(RowImage& source, const RowImage& density, int32_t densityHigh, int32_t densityLow,
                            int32_t smallRadius, int32_t middleRadius, int32_t largeRadius);
void EngineBinarizeLocalMean(RowImage& source, int32_t radius);
void EngineBinaryOrientedSmooth(RowImage& source, int32_t radius, int32_t passes);
void EngineSmoothingLevels(const RowImage& source, RowImage& field, RowImage& levels,
                           const SingularPointList& points, int32_t radius, int32_t weaknessHigh,
                           int32_t weaknessLow, int32_t base, int32_t steps);
void EngineLevelSmooth(RowImage& source, const RowImage& field, RowImage& levels);
void EngineMajority3(RowImage& binary);
uint8_t EngineEdgeRatio(const RowImage& binary, const RowImage& mask);
void EngineThin(RowImage& skeleton, int32_t iterationLimit);
void EngineBridgeGaps(RowImage& skeleton, const RowImage& field);
void EngineRepairJunctions(RowImage& skeleton, const RowImage& field);
void EngineDetectMinutiae(RowImage& skeleton, const RowImage& field, MinutiaList& minutiae);
void EngineFilterMinutiae(const RowImage* sourceCopy, const RowImage& field, MinutiaList& minutiae,
                          bool pairFilter, bool goodImage);
void EngineCompactMinutiae(MinutiaList& minutiae);

// EngineDilateMask and EngineMarkBackground: RowImage.h.

}  // namespace sarn::engine
