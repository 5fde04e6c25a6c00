// The default pass table: the engine's own pass functions.
#include "engine/EnginePassFunctions.h"
#include "engine/EnginePasses.h"

namespace sarn::engine {

const EnginePassTable& EngineDefaultPasses() {
  static constexpr EnginePassTable kPasses = {
      .boxSmooth3 = EngineBoxSmooth3,
      .boxMean = EngineBoxMean,
      .normalizeContrast = EngineNormalizeContrast,
      .blockOrientation = EngineBlockOrientation,
      .maskWeakBlocks = EngineMaskWeakBlocks,
      .blockSingularPoints = EngineBlockSingularPoints,
      .orientationField = EngineOrientationField,
      .locateSingularPoints = EngineLocateSingularPoints,
      .foregroundMask = EngineForegroundMask,
      .dilateMask = EngineDilateMask,
      .fillMaskHoles = EngineFillMaskHoles,
      .orientedSmooth = EngineOrientedSmooth,
      .binarizeTwoMeans = EngineBinarizeTwoMeans,
      .edgeDensity = EngineEdgeDensity,
      .adaptiveBinarize = EngineAdaptiveBinarize,
      .binarizeLocalMean = EngineBinarizeLocalMean,
      .binaryOrientedSmooth = EngineBinaryOrientedSmooth,
      .smoothingLevels = EngineSmoothingLevels,
      .levelSmooth = EngineLevelSmooth,
      .majority3 = EngineMajority3,
      .markBackground = EngineMarkBackground,
      .edgeRatio = EngineEdgeRatio,
      .thin = EngineThin,
      .bridgeGaps = EngineBridgeGaps,
      .repairJunctions = EngineRepairJunctions,
      .detectMinutiae = EngineDetectMinutiae,
      .filterMinutiae = EngineFilterMinutiae,
      .compactMinutiae = EngineCompactMinutiae,
  };
  return kPasses;
}

}  // namespace sarn::engine
