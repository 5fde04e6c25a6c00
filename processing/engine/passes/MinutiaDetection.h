// Ridge endings and bifurcations on the repaired skeleton, with their directions and the disturbance of the
// orientation around them.
#pragma once

#include "RowView.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

// Removal marks a minutia's direction can carry.
inline constexpr int kRemovedUnusableRidge = -20;
inline constexpr int kRemovedShortBranch = -666;
inline constexpr int kShortBranchDirection = -10;
inline constexpr int kRemovedCrowded = -15;
inline constexpr int kRemovedOppositePair = -45;
inline constexpr int kRemovedNearBackground = -25;
inline constexpr int kRemovedLowContrast = -1;

// EngineEndingDirection: the DirectionCode from the ending along its ridge, or -20 for a ridge shorter than 20.
int EngineEndingDirection(const RowView& a, int y, int x);

// EngineBifurcationDirection: the mean direction of the junction's two closest branches, -20 when the branches
// do not make a fork, -666 when a branch is shorter than 10 steps.
int EngineBifurcationDirection(const RowView& a, int y, int x);

// EngineOrientationDisturbance: 0 (uniform) .. 255, how much the field around (x, y) departs from its code.
int EngineOrientationDisturbance(const ConstRowView& b, int y, int x, int radius);

// EngineDetectMinutiae: every unmasked skeleton point two pixels inside the image with crossing number 1 or 3,
// in row order, at most 1024.
void EngineDetectMinutiae(const RowView& a, const ConstRowView& b, MinutiaList& minutiae);

}  // namespace sarn::engine
