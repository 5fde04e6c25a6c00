// The block grid of an image: one cell per 16 x 16 pixel block, cols = w / 16 by rows = h / 16.
#pragma once

#include <cstdint>
#include <vector>

#include "RowView.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

struct BlockMaps {
  int cols = 0;
  int rows = 0;
  std::vector<std::uint8_t> code;      // OrientationCode per block, 127 flat, 255 background
  std::vector<std::uint8_t> weakness;  // 0 clear .. 255 none

  std::uint8_t& CodeAt(int bx, int by) { return code[static_cast<std::size_t>(by) * cols + bx]; }
  std::uint8_t CodeAt(int bx, int by) const { return code[static_cast<std::size_t>(by) * cols + bx]; }
  std::uint8_t WeaknessAt(int bx, int by) const { return weakness[static_cast<std::size_t>(by) * cols + bx]; }
};

// EngineBlockGrid: the grid of a width x height image, cells zeroed.
BlockMaps EngineBlockGrid(int width, int height);

// EngineBlockOrientation: block code and weakness from the grey image, each block estimated over the 3 x 3
// blocks around it. `flatThreshold` is parameter 10009.
void EngineBlockOrientation(const RowView& grey, int flatThreshold, BlockMaps& maps);

// EngineMaskWeakBlocks: a block whose 3 x 3 neighbourhood holds fewer than 5 blocks with weakness below
// `weaknessLimit` (parameter 10011) becomes background (code 255).
void EngineMaskWeakBlocks(int weaknessLimit, BlockMaps& maps);

}  // namespace sarn::engine
