// Removing doubtful minutiae: crowded points, opposite pairs, points near the border or the background, and
// points in low-contrast surroundings.
#pragma once

#include <array>
#include <cstdint>

#include "RowView.h"
#include "engine/EngineFeatures.h"
#include "engine/ExtractionSettings.h"

namespace sarn::engine {

inline constexpr int kPatchSide = 30;
using Patch = std::array<std::array<int, kPatchSide>, kPatchSide>;  // [row][column]

// EngineFilterMinutiae: marks removed entries with a negative direction. `source` (the unprocessed grey image)
// is read only for good images.
void EngineFilterMinutiae(const ConstRowView& source, const ConstRowView& b, MinutiaList& minutiae,
                          const MinutiaFilterSettings& settings);

// EngineSmoothPatch: 3 x 3 means inside the patch, the outer rows and columns copied from their neighbours.
void EngineSmoothPatch(Patch& patch, Patch& work);

// EnginePatchContrastLow: true when the differences across the patch's rows are too weak in any half.
bool EnginePatchContrastLow(const Patch& patch);

// EngineCompactMinutiae: drops the entries marked removed, keeping the order of the rest.
void EngineCompactMinutiae(MinutiaList& minutiae);

}  // namespace sarn::engine
