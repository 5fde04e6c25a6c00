#include <algorithm>

#include "BlockMaps.h"
#include "OrientationEstimator.h"

namespace sarn::engine {
namespace {

constexpr std::int64_t kBlockFlatScale = 512;
constexpr int kMinClearNeighbours = 5;

// e0..e3 added over the interior pixels of every block.
std::vector<DirectionSums> BlockDifferenceSums(const RowView& grey, const BlockMaps& maps) {
  std::vector<DirectionSums> sums(static_cast<std::size_t>(maps.cols) * maps.rows, DirectionSums{});
  for (int by = 0; by < maps.rows; ++by) {
    const int y0 = std::max(1, by * kEngineBlockSide);
    const int y1 = std::min(by * kEngineBlockSide + kEngineBlockSide - 1, grey.height - 2);
    for (int bx = 0; bx < maps.cols; ++bx) {
      const int x0 = std::max(1, bx * kEngineBlockSide);
      const int x1 = std::min(bx * kEngineBlockSide + kEngineBlockSide - 1, grey.width - 2);
      DirectionSums& block = sums[static_cast<std::size_t>(by) * maps.cols + bx];
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const DirectionSums e = PixelDirectionDifferences(grey, x, y, false);
          for (int k = 0; k < 4; ++k) block[k] += e[k];
        }
      }
    }
  }
  return sums;
}

}  // namespace

BlockMaps EngineBlockGrid(int width, int height) {
  BlockMaps maps;
  maps.cols = std::max(0, width / kEngineBlockSide);
  maps.rows = std::max(0, height / kEngineBlockSide);
  maps.code.assign(static_cast<std::size_t>(maps.cols) * maps.rows, 0);
  maps.weakness.assign(maps.code.size(), 0);
  return maps;
}

void EngineBlockOrientation(const RowView& grey, int flatThreshold, BlockMaps& maps) {
  const std::vector<DirectionSums> sums = BlockDifferenceSums(grey, maps);
  for (int by = 0; by < maps.rows; ++by) {
    for (int bx = 0; bx < maps.cols; ++bx) {
      DirectionSums around{};
      std::int64_t blocks = 0;
      for (int ny = std::max(0, by - 1); ny <= std::min(maps.rows - 1, by + 1); ++ny) {
        for (int nx = std::max(0, bx - 1); nx <= std::min(maps.cols - 1, bx + 1); ++nx) {
          const DirectionSums& s = sums[static_cast<std::size_t>(ny) * maps.cols + nx];
          for (int k = 0; k < 4; ++k) around[k] += s[k];
          ++blocks;
        }
      }
      const OrientationEstimate estimate = EstimateOrientation(
          WeightDirectionSums(around, false, blocks), static_cast<std::int64_t>(flatThreshold) * kBlockFlatScale);
      const std::size_t cell = static_cast<std::size_t>(by) * maps.cols + bx;
      maps.code[cell] = static_cast<std::uint8_t>(estimate.code);
      maps.weakness[cell] = static_cast<std::uint8_t>(estimate.weakness);
    }
  }
}

void EngineMaskWeakBlocks(int weaknessLimit, BlockMaps& maps) {
  for (int by = 0; by < maps.rows; ++by) {
    for (int bx = 0; bx < maps.cols; ++bx) {
      int clear = 0;
      for (int ny = std::max(0, by - 1); ny <= std::min(maps.rows - 1, by + 1); ++ny) {
        for (int nx = std::max(0, bx - 1); nx <= std::min(maps.cols - 1, bx + 1); ++nx) {
          if (maps.WeaknessAt(nx, ny) < weaknessLimit) ++clear;
        }
      }
      if (clear < kMinClearNeighbours) maps.CodeAt(bx, by) = kBackgroundBlock;
    }
  }
}

}  // namespace sarn::engine
