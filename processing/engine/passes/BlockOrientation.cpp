#include <algorithm>
#include <limits>

#include "../Allocation.h"
#include "BlockOrientation.h"
#include "OrientationEstimator.h"
#include "core/RowBands.h"
#include "engine/EnginePassFunctions.h"

namespace sarn::engine {
namespace {

constexpr std::int64_t kBlockFlatScale = 512;
constexpr int kMinClearNeighbours = 5;

// Adds the differences of the pixel rows of block row `by` into its blocks; `row` holds one row's differences
// and `blockRow` the sums of the row's blocks. A block's sums (at most 16 x 16 x 510) fit 32 bits, where the
// additions take more lanes at once.
void AddBlockRow(const ConstRowView& grey, int by, int cols, std::int32_t* row, std::int32_t* blockRow,
                 DirectionSums* sums) {
  static_assert(kEngineBlockSide * kEngineBlockSide * MaxDirectionDifference(false) <
                    std::numeric_limits<std::int32_t>::max(),
                "a block's sums fit 32 bits");
  std::fill(blockRow, blockRow + static_cast<std::size_t>(cols) * 4, 0);
  const int y0 = std::max(1, by * kEngineBlockSide);
  const int y1 = std::min(by * kEngineBlockSide + kEngineBlockSide - 1, grey.height - 2);
  for (int y = y0; y <= y1; ++y) {
    RowDirectionDifferences<std::int32_t>(grey, y, false, row);
    for (int bx = 0; bx < cols; ++bx) {
      const int x0 = std::max(1, bx * kEngineBlockSide);
      const int x1 = std::min(bx * kEngineBlockSide + kEngineBlockSide - 1, grey.width - 2);
      std::int32_t* block = &blockRow[static_cast<std::size_t>(bx) * 4];
      for (int x = x0; x <= x1; ++x) {
        const std::int32_t* e = &row[static_cast<std::size_t>(x) * 4];
        for (int k = 0; k < 4; ++k) block[k] += e[k];
      }
    }
  }
  for (int bx = 0; bx < cols; ++bx) {
    DirectionSums& block = sums[static_cast<std::size_t>(by) * cols + bx];
    for (int k = 0; k < 4; ++k) block[k] += blockRow[static_cast<std::size_t>(bx) * 4 + k];
  }
}

// e0..e3 added over the interior pixels of every block, the differences taken a row at a time; the rows of
// blocks in row bands.
ScratchVector<DirectionSums> BlockDifferenceSums(const ConstRowView& grey, int cols, int rows) {
  ScratchVector<DirectionSums> sums(static_cast<std::size_t>(cols) * rows, DirectionSums{});
  constexpr int kMinBandBlocks = 2;
  core::ForEachRowBand(rows, kMinBandBlocks, [&](int firstBlockRow, int endBlockRow) {
    ScratchVector<std::int32_t> row(static_cast<std::size_t>(grey.width) * 4);
    ScratchVector<std::int32_t> blockRow(static_cast<std::size_t>(cols) * 4);
    for (int by = firstBlockRow; by < endBlockRow; ++by) {
      AddBlockRow(grey, by, cols, row.data(), blockRow.data(), sums.data());
    }
  });
  return sums;
}

}  // namespace

void EngineBlockOrientation(const ConstRowView& grey, int flatThreshold, BlockMap& codes, BlockMap& weakness) {
  const int cols = codes.columns();
  const int rows = codes.rows();
  const ScratchVector<DirectionSums> sums = BlockDifferenceSums(grey, cols, rows);
  for (int by = 0; by < rows; ++by) {
    for (int bx = 0; bx < cols; ++bx) {
      DirectionSums around{};
      std::int64_t blocks = 0;
      for (int ny = std::max(0, by - 1); ny <= std::min(rows - 1, by + 1); ++ny) {
        for (int nx = std::max(0, bx - 1); nx <= std::min(cols - 1, bx + 1); ++nx) {
          const DirectionSums& s = sums[static_cast<std::size_t>(ny) * cols + nx];
          for (int k = 0; k < 4; ++k) around[k] += s[k];
          ++blocks;
        }
      }
      const OrientationEstimate estimate = EstimateOrientation(
          WeightDirectionSums(around, false, blocks), static_cast<std::int64_t>(flatThreshold) * kBlockFlatScale);
      codes.at(bx, by) = static_cast<std::uint8_t>(estimate.code);
      weakness.at(bx, by) = static_cast<std::uint8_t>(estimate.weakness);
    }
  }
}

void EngineMaskWeakBlocks(BlockMap& codes, const BlockMap& weakness, int32_t weaknessLimit) {
  for (int by = 0; by < codes.rows(); ++by) {
    for (int bx = 0; bx < codes.columns(); ++bx) {
      int clear = 0;
      for (int ny = std::max(0, by - 1); ny <= std::min(codes.rows() - 1, by + 1); ++ny) {
        for (int nx = std::max(0, bx - 1); nx <= std::min(codes.columns() - 1, bx + 1); ++nx) {
          if (weakness.at(nx, ny) < weaknessLimit) ++clear;
        }
      }
      if (clear < kMinClearNeighbours) codes.at(bx, by) = kBackgroundBlock;
    }
  }
}

}  // namespace sarn::engine
