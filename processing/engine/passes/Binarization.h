// Turning the smoothed grey image into ridges (0) and valleys (255), and the edge density that steers it.
#pragma once

#include <array>
#include <cstdint>

#include "RowView.h"
#include "engine/ExtractionSettings.h"

namespace sarn::engine {

// EngineBinarizeTwoMeans: A := 0 where S is below the average of its two local means, else 255.
void EngineBinarizeTwoMeans(const ConstRowView& s, const RowView& a, int radius1, int radius2);

// EngineBinarizeLocalMean: S := 0 where S is below its local mean, else 255.
void EngineBinarizeLocalMean(const RowView& s, int radius);

// EngineAdaptiveBinarize: like the local mean, with the window chosen per pixel by the density D.
void EngineAdaptiveBinarize(const RowView& s, const ConstRowView& density, const AdaptiveBinarizeSettings& settings);

// The percentage by which the edge density of a pixel of OrientationCode k is scaled.
const std::array<int, 120>& EdgeDensityFactor();

// EngineEdgeDensity: A (binary) becomes the share of edge pixels around each pixel, 0..255.
void EngineEdgeDensity(const RowView& a, const ConstRowView& b, int radius);

// EngineEdgeRatio: the share of edge pixels among the unmasked interior pixels of A, as a byte.
int EngineEdgeRatio(const ConstRowView& a, const ConstRowView& b);

// EngineMajority3: every interior pixel takes the majority of its 3 x 3 neighbourhood; the border becomes 255.
void EngineMajority3(const RowView& s);

}  // namespace sarn::engine
