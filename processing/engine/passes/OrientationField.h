// The per-pixel orientation field: a code for every pixel into B, and how weakly it is defined into A.
#pragma once

#include "RowView.h"
#include "engine/ExtractionSettings.h"

namespace sarn::engine {

// EngineOrientationField: A holds the grey image on entry and the WeaknessMap on return; B gets the codes
// (no mask bit). With equal radii and absolute differences one window gives both maps.
void EngineOrientationField(const OrientationFieldSettings& settings, const RowView& a, const RowView& b);

// The three forms behind it.
void EnginePixelOrientation(const ConstRowView& grey, int radius, int flatThreshold, const RowView& codes,
                            const RowView& weakness);
void EnginePixelOrientationOnly(const ConstRowView& grey, int radius, bool squared, const RowView& codes);
void EnginePixelWeakness(const ConstRowView& grey, int radius, int flatThreshold, const RowView& weakness);

}  // namespace sarn::engine
