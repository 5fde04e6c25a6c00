// Smoothing the binarised ridges again along their own orientation, more where the orientation is weak.
#pragma once

#include "RowView.h"
#include "engine/EngineFeatures.h"
#include "engine/ExtractionSettings.h"

namespace sarn::engine {

inline constexpr int kMaxSmoothingLevel = 7;
inline constexpr std::uint8_t kLevelBits = 0x07;

// EngineBinaryOrientedSmooth: `passes` times, every pixel of S smoothed along the orientation S itself shows
// over its (2r+1)^2 window.
void EngineBinaryOrientedSmooth(const RowView& s, int radius, int passes);

// The smoothing level (0..7) of a pixel of the given weakness.
int SmoothingLevel(int weakness, const SmoothingLevelSettings& settings);

// EngineSmoothingLevels: B's codes are re-estimated from S (mask bits kept) and every unmasked pixel away from
// the singular points gets its smoothing level in the low three bits of A.
void EngineSmoothingLevels(const ConstRowView& s, const RowView& b, const RowView& a, const SingularPointList& points,
                           const SmoothingLevelSettings& settings);

// EngineLevelSmooth: pixels with a level are smoothed along B and their level lowered, pass after pass, until
// no level is left.
void EngineLevelSmooth(const RowView& s, const ConstRowView& b, const RowView& a);

}  // namespace sarn::engine
