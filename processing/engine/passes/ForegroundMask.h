// Separating the finger from the background: bit 7 of the orientation field marks background pixels.
#pragma once

#include "RowView.h"
#include "engine/EngineFeatures.h"
#include "engine/ExtractionSettings.h"

namespace sarn::engine {

// EngineForegroundMask: a pixel is background when at most half of its window is clearly oriented (weakness
// below `weaknessLimit`, parameter 10010; window radius parameter 10038) and no singular point is within 16
// pixels. Returns the image quality measure: the mean weakness of the foreground, 255 when there is none.
int EngineForegroundMask(const RowView& b, const ConstRowView& weakness, const SingularPointList& points,
                         const ForegroundMaskSettings& settings);

// EngineFillMaskHoles: `map` becomes 255 where a masked pixel connects through masked pixels to the border,
// 0 everywhere else, so background enclosed by the finger becomes foreground.
void EngineFillMaskHoles(const RowView& map);

}  // namespace sarn::engine
