// The per-pixel orientation field: a code for every pixel into B, and how weakly it is defined into A.
#pragma once

#include "RowView.h"

namespace sarn::engine {

struct OrientationFieldSettings {
  int orientationRadius = 12;  // parameter 10030
  int weaknessRadius = 12;     // parameter 10033
  int flatThreshold = 19;      // parameter 10008
  bool squaredDifferences = false;  // parameter 10034
};

// EngineOrientationField: A holds the grey image on entry and the WeaknessMap on return; B gets the codes
// (no mask bit). With equal radii and absolute differences one window gives both maps.
void EngineOrientationField(const OrientationFieldSettings& settings, const RowView& a, const RowView& b);

// The three forms behind it.
void EnginePixelOrientation(const RowView& grey, int radius, int flatThreshold, const RowView& codes,
                            const RowView& weakness);
void EnginePixelOrientationOnly(const RowView& grey, int radius, bool squared, const RowView& codes);
void EnginePixelWeakness(const RowView& grey, int radius, int flatThreshold, const RowView& weakness);

}  // namespace sarn::engine
