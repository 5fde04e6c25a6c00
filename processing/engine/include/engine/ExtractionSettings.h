// The extraction run's tuning, taken from a context once per run and handed to each pass as the part it needs.
// The values and their defaults belong to the context's numbered parameters (EngineParameters.cpp); nothing
// here carries a default of its own.
#pragma once

#include "engine/EngineContext.h"

namespace sarn::engine {

struct OrientationFieldSettings {
  int orientationRadius;    // parameter 10030
  int weaknessRadius;       // parameter 10033
  int flatThreshold;        // parameter 10008
  bool squaredDifferences;  // parameter 10034
};

struct AdaptiveBinarizeSettings {
  int denseThreshold;   // parameter 10006: density from here up uses the small window
  int sparseThreshold;  // parameter 10007: density below this uses the large window
  int smallRadius;      // parameter 10003
  int middleRadius;     // parameter 10004
  int largeRadius;      // parameter 10005
};

struct SmoothingLevelSettings {
  int radius;        // parameter 10032
  int weaknessHigh;  // parameter 10013
  int weaknessLow;   // parameter 10014
  int base;          // parameter 10015
  int steps;         // parameter 10016
};

struct MinutiaFilterSettings {
  bool removeOppositePairs;  // parameter 10018
  bool goodImage;            // parameter 10019 set and the foreground measure below 96
};

struct ForegroundMaskSettings {
  int halfWindow;     // parameter 10038
  int weaknessLimit;  // parameter 10010
};

struct ExtractionSettings {
  bool extraSmoothing;     // 10037
  int meanRadius;          // 10026
  int contrastRadius;      // 10027
  int blockFlatThreshold;  // 10009
  int blockWeaknessLimit;  // 10011
  OrientationFieldSettings orientationField;
  ForegroundMaskSettings foregroundMask;
  bool dilateMask;         // 10036
  bool fillMaskHoles;      // 10035
  bool twoMeanBinarize;    // 10001
  AdaptiveBinarizeSettings binarize;
  int edgeDensityRadius;   // 10028
  int densityMeanRadius;   // 10029
  int binarySmoothPasses;  // 10012
  int binarySmoothRadius;  // 10031
  SmoothingLevelSettings levels;
  int thinIterations;      // 10017
  bool oppositePairFilter; // 10018
  bool keepSourceCopy;     // 10019
  int foregroundLimit;     // 10000
  bool rawMeasure;         // 11000

  // Whether the second smoothing of the binary image runs (10012 + 10015 + 10016 not 0), and its level part.
  bool SmoothesBinaryAgain() const;
  bool SmoothesByLevel() const;
};

ExtractionSettings ExtractionSettingsOf(const EngineContext& ctx);

// The settings of a new context (mode 0).
ExtractionSettings DefaultExtractionSettings();

}  // namespace sarn::engine
