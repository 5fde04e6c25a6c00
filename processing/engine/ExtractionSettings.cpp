#include "engine/ExtractionSettings.h"

#include <cstdint>

#include "ParameterTable.h"

namespace sarn::engine {

bool ExtractionSettings::SmoothesByLevel() const { return std::int64_t{levels.base} + levels.steps != 0; }

bool ExtractionSettings::SmoothesBinaryAgain() const {
  return std::int64_t{binarySmoothPasses} + levels.base + levels.steps != 0;
}

ExtractionSettings ExtractionSettingsOf(const EngineContext& c) {
  return ExtractionSettings{
      .extraSmoothing = c.extraSmoothing != 0,
      .meanRadius = c.meanRadius,
      .contrastRadius = c.contrastRadius,
      .blockFlatThreshold = c.blockFlatThreshold,
      .blockWeaknessLimit = c.blockWeaknessLimit,
      .orientationField = {c.orientationRadius, c.weaknessRadius, c.pixelFlatThreshold, c.squaredDifferences != 0},
      .foregroundMask = {c.maskHalfWindow, c.maskWeaknessLimit},
      .dilateMask = c.dilateMask != 0,
      .fillMaskHoles = c.fillMaskHoles != 0,
      .twoMeanBinarize = c.twoMeanBinarize != 0,
      .binarize = {c.densityHigh, c.densityLow, c.binarizeRadiusSmall, c.binarizeRadiusMiddle,
                   c.binarizeRadiusLarge},
      .edgeDensityRadius = c.edgeDensityRadius,
      .densityMeanRadius = c.densityMeanRadius,
      .binarySmoothPasses = c.binarySmoothPasses,
      .binarySmoothRadius = c.binarySmoothRadius,
      .levels = {c.levelRadius, c.levelWeaknessHigh, c.levelWeaknessLow, c.levelBase, c.levelSteps},
      .thinIterations = c.thinIterations,
      .oppositePairFilter = c.oppositePairFilter != 0,
      .keepSourceCopy = c.keepSourceCopy != 0,
      .foregroundLimit = c.foregroundLimit,
      .rawMeasure = c.rawMeasure != 0,
  };
}

ExtractionSettings DefaultExtractionSettings() {
  EngineContext defaults;
  ApplyDefaults(defaults);
  return ExtractionSettingsOf(defaults);
}

}  // namespace sarn::engine
