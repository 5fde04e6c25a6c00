// Codes to orientation grid, refusing any code that would leave its row or the grid.
#include <cstdint>
#include <cstring>

#include "OrientationCoding.h"

namespace sarn::engine {
namespace {

constexpr int32_t kOrientationTurn = 120;
constexpr uint8_t kFirstUnusedCode = 121;
constexpr uint8_t kLastUnusedCode = 125;

// Walks the cells row by row; the current value restarts as "none" at each row.
class GridCursor {
 public:
  GridCursor(OrientationGrid& grid, int32_t columns, int32_t rows) : grid_(grid), columns_(columns), rows_(rows) {}

  bool Done() const { return row_ >= rows_; }
  int32_t LeftInRow() const { return columns_ - column_; }
  int32_t current() const { return current_; }

  // Sets the next cell (126 leaves it empty) and makes the value current.
  void Put(int32_t value) {
    grid_.cells[row_][column_] = value == kCodeEmptyCell ? kEngineEmptyCell : static_cast<uint8_t>(value);
    current_ = value;
    Advance(1);
  }
  void Skip(int32_t cells) {
    current_ = kCodeEmptyCell;
    Advance(cells);
  }
  // Leaves the rest of this row and `more` further rows empty; false when that passes the last row.
  bool SkipRows(int32_t more) {
    if (row_ + more >= rows_) return false;
    row_ += more + 1;
    column_ = 0;
    current_ = kCodeEmptyCell;
    return true;
  }

 private:
  void Advance(int32_t cells) {
    column_ += cells;
    if (column_ == columns_) {
      ++row_;
      column_ = 0;
      current_ = kCodeEmptyCell;
    }
  }

  OrientationGrid& grid_;
  int32_t columns_;
  int32_t rows_;
  int32_t row_ = 0;
  int32_t column_ = 0;
  int32_t current_ = kCodeEmptyCell;
};

int32_t Wrapped(int32_t value) {
  if (value > kCodeLargestOrientation) return value - kOrientationTurn;
  if (value < 0) return value + kOrientationTurn;
  return value;
}

bool ReadDeltas(ByteSource& in, int32_t byteCount, GridCursor& cursor) {
  if (2 * byteCount > cursor.LeftInRow()) return false;
  for (int32_t i = 0; i < byteCount; ++i) {
    uint8_t pair = 0;
    if (!in.Get(pair)) return false;
    cursor.Put(Wrapped(cursor.current() + (pair >> 4) - kDeltaBias));
    cursor.Put(Wrapped(cursor.current() + (pair & 0x0F) - kDeltaBias));
  }
  return true;
}

bool ReadRepeat(int32_t cells, GridCursor& cursor) {
  if (cells > cursor.LeftInRow()) return false;
  const int32_t value = cursor.current();
  for (int32_t i = 0; i < cells; ++i) cursor.Put(value);
  return true;
}

// Applies one code; false when it is malformed. `ended` is set by the end-of-grid code.
bool ApplyCode(uint8_t code, ByteSource& in, GridCursor& cursor, bool& ended) {
  if (code >= kFirstUnusedCode && code <= kLastUnusedCode) return false;
  if (code < kCodeRepeat) {
    cursor.Put(code);
    return true;
  }
  const int32_t n = code & 0x1F;
  switch (code & 0xE0) {
    case kCodeRepeat: return ReadRepeat(n + 1, cursor);
    case kCodeDeltas: return ReadDeltas(in, n + 1, cursor);
    case kCodeEmptyRun:
      if (n == 0) {
        cursor.Skip(cursor.LeftInRow());
        return true;
      }
      if (n + 1 > cursor.LeftInRow()) return false;
      cursor.Skip(n + 1);
      return true;
    default:
      if (n == 0) {
        ended = true;
        return true;
      }
      return cursor.SkipRows(n);
  }
}

}  // namespace

bool EngineUnpackOrientation(ByteSource& in, OrientationGrid& grid) {
  uint8_t columnsLess1 = 0;
  uint8_t rowsLess1 = 0;
  if (!in.Get(columnsLess1) || !in.Get(rowsLess1)) return false;
  const int32_t columns = columnsLess1 + 1;
  const int32_t rows = rowsLess1 + 1;
  if (columns > kEngineGridSide || rows > kEngineGridSide) return false;
  std::memset(grid.cells, kEngineEmptyCell, sizeof grid.cells);
  grid.columns = columns;
  grid.rows = rows;
  GridCursor cursor(grid, columns, rows);
  bool ended = false;
  while (!ended && !cursor.Done()) {
    uint8_t code = 0;
    if (!in.Get(code) || !ApplyCode(code, in, cursor, ended)) return false;
  }
  return true;
}

}  // namespace sarn::engine
