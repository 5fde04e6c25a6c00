// The engine's pass functions that make up the default pass table (EnginePasses.h documents each one): the pass
// headers, and the few passes that have none of their own.
#pragma once

#include <cstdint>

#include "Binarization.h"
#include "BlockOrientation.h"
#include "ForegroundMask.h"
#include "MinutiaDetection.h"
#include "MinutiaFilter.h"
#include "OrientationField.h"
#include "RidgeSmoothing.h"
#include "RowView.h"
#include "SingularPoints.h"
#include "SkeletonRepair.h"
#include "Smoothing.h"
#include "Thinning.h"
#include "engine/BlockMap.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

void EngineMaskWeakBlocks(BlockMap& codes, const BlockMap& weakness, int32_t weaknessLimit);
void EngineBlockSingularPoints(const BlockMap& codes, SingularPointList& blockPoints);

// Sets every pixel of `image` to 255 where the mask pixel has bit 7 set.
void EngineMarkBackground(const RowView& image, const ConstRowView& mask);

// A pixel becomes foreground when a foreground pixel lies in the square of side 2 radius + 1 around it (cut at the
// borders), background otherwise; the low 7 bits stay. Cost per pixel independent of the radius.
void EngineDilateMask(const RowView& mask, int radius);

}  // namespace sarn::engine
