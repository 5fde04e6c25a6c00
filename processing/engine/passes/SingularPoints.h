// Cores and deltas in pixels: block clusters placed at their most disturbed pixel, with a direction.
#pragma once

#include "RowView.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

inline constexpr int kUnknownDirection = -1;

// EngineNearSingularPoint: true when a listed point lies closer than r pixels to (x, y).
bool EngineNearSingularPoint(const SingularPointList& points, int y, int x, int r);

// EngineOrientationDeviation: how far the codes of the 5 x 5 neighbourhood differ from the code at (x, y);
// 0 where that code is flat.
int EngineOrientationDeviation(const ConstRowView& b, int y, int x);

// EngineSingularDirection: the DirectionCode towards the point of the radius-40 ring around (x0, y0) whose
// straight path to the centre runs most nearly along the field; -1 when no candidate qualifies.
int EngineSingularDirection(const ConstRowView& b, int y0, int x0);

// EngineLocateSingularPoints: clusters of neighbouring block points of one type become one pixel point each.
// The block list is consumed.
void EngineLocateSingularPoints(const ConstRowView& b, SingularPointList& blockPoints, SingularPointList& pixelPoints);

}  // namespace sarn::engine
