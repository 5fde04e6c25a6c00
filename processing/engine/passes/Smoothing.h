// Grey-image smoothing passes: box means, contrast normalisation and smoothing along the ridge orientation.
#pragma once

#include <cstdint>

#include "RowView.h"

namespace sarn::engine {

// EngineBoxMean: every pixel becomes the mean of its (2r+1)^2 window (clipped at the borders).
void EngineBoxMean(const RowView& image, int radius);

// EngineBoxSmooth3: the 3 x 3 box mean.
void EngineBoxSmooth3(const RowView& image);

// EngineNormalizeContrast: A (the local mean of S on entry) becomes S stretched over the local range
// mean +- mean deviation, the deviation taken over the (2r+1)^2 window.
void EngineNormalizeContrast(const ConstRowView& s, const RowView& a, int radius);

// The value of pixel (x, y) of g smoothed along OrientationCode `code` (the 3 x 3 mean for a flat code).
int SmoothAlongOrientation(const ConstRowView& g, int x, int y, int code);

// EngineOrientedSmooth: every pixel of S smoothed along the code of B (mask bit ignored).
void EngineOrientedSmooth(const RowView& s, const ConstRowView& b);

}  // namespace sarn::engine
