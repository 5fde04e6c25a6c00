// Block code and weakness maps sized for an image, for the block pass tests.
#pragma once

#include "engine/BlockMap.h"

namespace sarn::engine::testing {

struct BlockTestMaps {
  BlockMap codes;
  BlockMap weakness;
  int cols() const { return codes.columns(); }
  int rows() const { return codes.rows(); }
};

inline BlockTestMaps MapsFor(int width, int height) {
  const BlockGridSize grid = EngineBlockGrid(width, height);
  return {*EngineCreateBlockMap(grid.columns, grid.rows), *EngineCreateBlockMap(grid.columns, grid.rows)};
}

}  // namespace sarn::engine::testing
