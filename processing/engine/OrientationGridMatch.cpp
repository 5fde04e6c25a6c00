// The orientation grids in a comparison: the search grid turned and moved into the reference frame, and the
// agreement of two grids.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "MatchData.h"
#include "Saturating.h"

namespace sarn::engine {
namespace {

constexpr int32_t kLargestCellOrientation = 120;  // 121..254 hold no orientation
constexpr int32_t kAgreementWeight = 60;
constexpr int32_t kSameWithin = 4;
constexpr int32_t kAgreeingWithin = 50;

bool HoldsOrientation(uint8_t cell) { return cell <= kLargestCellOrientation; }

uint8_t CellOr255(const OrientationGrid& grid, int64_t column, int64_t row) {
  if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows) return kEngineEmptyCell;
  const uint8_t cell = grid.cells[row][column];
  return HoldsOrientation(cell) ? cell : kEngineEmptyCell;
}

// Pixels to blocks: truncated toward zero, then one block further out when the rest is half a block or more.
int32_t BlockShift(int32_t pixels) {
  int32_t blocks = pixels / kEngineBlockSide;
  const int32_t rest = pixels % kEngineBlockSide;
  if (std::abs(rest) >= kEngineBlockSide / 2) blocks += pixels > 0 ? 1 : -1;
  return blocks;
}

}  // namespace

int64_t RoundedTrig(int64_t value) {
  return value >= 0 ? (value + kEngineTrigScale / 2) / kEngineTrigScale
                    : -((-value + kEngineTrigScale / 2) / kEngineTrigScale);
}

bool GridNonEmpty(const OrientationGrid& grid) { return grid.columns > 0 && grid.rows > 0; }

void RotateSearchGrid(OrientationGrid& grid, EnginePoint centre, int32_t rotation) {
  const int32_t side = std::min(std::max(grid.columns, grid.rows), kEngineGridSide);
  const int64_t cosine = EngineCosineTable()[rotation];
  const int64_t sine = EngineSineTable()[rotation];
  static thread_local uint8_t turned[kEngineGridSide][kEngineGridSide];
  std::memset(turned, kEngineEmptyCell, sizeof turned);
  for (int32_t i = 0; i < side; ++i) {
    for (int32_t j = 0; j < side; ++j) {
      const int64_t dx = int64_t{kEngineBlockSide} * j - centre.x;
      const int64_t dy = int64_t{kEngineBlockSide} * i - centre.y;
      const int64_t x = centre.x + RoundedTrig(dx * cosine + dy * sine);
      const int64_t y = centre.y + RoundedTrig(dy * cosine - dx * sine);
      const uint8_t cell = CellOr255(grid, x / kEngineBlockSide, y / kEngineBlockSide);
      if (cell == kEngineEmptyCell) continue;
      const int32_t turnedCell = (cell + rotation) % kEngineFullTurn;
      turned[i][j] = static_cast<uint8_t>(turnedCell >= kLineTurn ? turnedCell - kLineTurn : turnedCell);
    }
  }
  std::memcpy(grid.cells, turned, sizeof turned);
  grid.columns = grid.rows = side;
}

void ShiftSearchGrid(OrientationGrid& grid, int32_t shiftX, int32_t shiftY) {
  const int32_t bx = BlockShift(shiftX);
  const int32_t by = BlockShift(shiftY);
  static thread_local uint8_t moved[kEngineGridSide][kEngineGridSide];
  std::memset(moved, kEngineEmptyCell, sizeof moved);
  for (int32_t i = 0; i < grid.rows; ++i) {
    for (int32_t j = 0; j < grid.columns; ++j) {
      moved[i][j] = CellOr255(grid, int64_t{j} - bx, int64_t{i} - by);
    }
  }
  std::memcpy(grid.cells, moved, sizeof moved);
}

GridAgreement EngineGridSimilarity(const OrientationGrid& reference, const OrientationGrid& search) {
  const int32_t side = std::min(std::max({reference.columns, reference.rows, search.rows}), kEngineGridSide);
  GridAgreement agreement{0, 0};
  for (int32_t i = 0; i < side; ++i) {
    for (int32_t j = 0; j < side; ++j) {
      const uint8_t r = CellOr255(reference, j, i);
      const uint8_t s = CellOr255(search, j, i);
      if (r == kEngineEmptyCell || s == kEngineEmptyCell) continue;
      int32_t d = std::abs(int32_t{r} - int32_t{s});
      if (d > kLineTurn / 2) d = kLineTurn - d;
      if (d <= kSameWithin) d = 0;
      agreement.weight += kAgreementWeight;
      if (d <= kAgreeingWithin) agreement.sum += kAgreementWeight - d;
    }
  }
  if (agreement.weight == 0) agreement = {1, 1};
  return agreement;
}

}  // namespace sarn::engine
