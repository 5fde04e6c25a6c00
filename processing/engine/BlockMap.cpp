#include "engine/BlockMap.h"

#include <new>

#include "Allocation.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

std::optional<BlockMap> EngineCreateBlockMap(int32_t columns, int32_t rows) {
  if (columns <= 0 || rows <= 0 || !AllocationAllowed()) return std::nullopt;
  BlockMap map;
  map.cells_.reset(new (std::nothrow) uint8_t[static_cast<std::size_t>(columns) * rows]());
  if (!map.cells_) return std::nullopt;
  map.columns_ = columns;
  map.rows_ = rows;
  return map;
}

BlockGridSize EngineBlockGrid(int32_t width, int32_t height) {
  return {width / kEngineBlockSide, height / kEngineBlockSide};
}

}  // namespace sarn::engine
