// A byte map over the 16 × 16 pixel blocks of an image: block orientation codes or block weaknesses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace sarn::engine {

class BlockMap {
 public:
  BlockMap() = default;
  BlockMap(BlockMap&&) noexcept = default;
  BlockMap& operator=(BlockMap&&) noexcept = default;

  int32_t columns() const { return columns_; }
  int32_t rows() const { return rows_; }
  uint8_t& at(int32_t bx, int32_t by) { return cells_[static_cast<std::size_t>(by) * columns_ + bx]; }
  uint8_t at(int32_t bx, int32_t by) const { return cells_[static_cast<std::size_t>(by) * columns_ + bx]; }

 private:
  friend std::optional<BlockMap> EngineCreateBlockMap(int32_t columns, int32_t rows);
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  std::unique_ptr<uint8_t[]> cells_;
};

// A zeroed map; nothing when memory is short or a side is not positive.
std::optional<BlockMap> EngineCreateBlockMap(int32_t columns, int32_t rows);

// The block grid of an image: width / 16 columns and height / 16 rows.
struct BlockGridSize {
  int32_t columns;
  int32_t rows;
};
BlockGridSize EngineBlockGrid(int32_t width, int32_t height);

}  // namespace sarn::engine
