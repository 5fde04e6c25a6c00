// Cores and deltas on the block grid, found by the Poincare index of the block orientations around a block.
#pragma once

#include <cstdint>
#include <span>

#include "engine/BlockMap.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

// EnginePoincareIndex: +1 for a core, -1 for a delta, 0 otherwise, from the codes of a closed ring in order.
int EnginePoincareIndex(std::span<const std::uint8_t> ring);

// EngineBlockSingularPoints (declared with the other passes): every block at least two blocks inside the grid
// whose two rings of neighbours are all foreground is tested; blocks with a consistent non-zero index are listed
// in row-major order.

}  // namespace sarn::engine
