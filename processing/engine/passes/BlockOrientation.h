// Block passes over the engine's block maps: one cell per 16 x 16 pixel block.
#pragma once

#include "RowView.h"
#include "engine/BlockMap.h"

namespace sarn::engine {

// EngineBlockOrientation: block code and weakness from the grey image, each block estimated over the 3 x 3
// blocks around it. `flatThreshold` is parameter 10009. The maps hold width / 16 by height / 16 cells.
void EngineBlockOrientation(const ConstRowView& grey, int flatThreshold, BlockMap& codes, BlockMap& weakness);

}  // namespace sarn::engine
