// Orientation grid to codes: empty runs, single values, repeats of the current value and 4-bit delta pairs.
#include <algorithm>
#include <cstdint>

#include "OrientationCoding.h"

namespace sarn::engine {
namespace {

constexpr int32_t kNoCurrent = kCodeEmptyCell;
constexpr int32_t kSmallestDelta = -8;
constexpr int32_t kLargestDelta = 7;
constexpr int32_t kHalfTurn = 60;
constexpr int32_t kOrientationTurn = 120;

bool IsOrientation(int32_t value) { return value >= 0 && value <= kCodeLargestOrientation; }

// The difference of two orientations reduced into -60..59.
int32_t Reduced(int32_t difference) {
  if (difference >= kHalfTurn) return difference - kOrientationTurn;
  if (difference < -kHalfTurn) return difference + kOrientationTurn;
  return difference;
}

int32_t RepeatCount(const uint8_t* values, int32_t count, int32_t current) {
  int32_t n = 0;
  while (n < count && n < kLongestRun && values[n] == current) ++n;
  return n;
}

// Number of leading values whose step from the previous one fits a 4-bit delta.
int32_t DeltaCount(const uint8_t* values, int32_t count, int32_t current) {
  int32_t n = 0;
  int32_t previous = current;
  while (n < count && n < 2 * kLongestRun) {
    const int32_t delta = Reduced(values[n] - previous);
    if (delta < kSmallestDelta || delta > kLargestDelta) break;
    previous = values[n];
    ++n;
  }
  return n;
}

uint8_t DeltaNibble(int32_t value, int32_t previous) {
  return static_cast<uint8_t>(Reduced(value - previous) + kDeltaBias);
}

// Codes a run of orientations 0..119 starting from the current value.
void PackSegment(const uint8_t* values, int32_t count, int32_t& current, ByteSink& out) {
  int32_t p = 0;
  while (p < count) {
    if (IsOrientation(current)) {
      const int32_t repeats = RepeatCount(values + p, count - p, current);
      if (repeats >= 2) {
        out.Put(static_cast<uint8_t>(kCodeRepeat + repeats - 1));
        p += repeats;
        continue;
      }
      const int32_t pairs = DeltaCount(values + p, count - p, current) / 2;
      if (pairs >= 2) {
        out.Put(static_cast<uint8_t>(kCodeDeltas + pairs - 1));
        for (int32_t k = 0; k < pairs; ++k) {
          const int32_t first = values[p + 2 * k];
          const int32_t second = values[p + 2 * k + 1];
          out.Put(static_cast<uint8_t>(DeltaNibble(first, current) << 4 | DeltaNibble(second, first)));
          current = second;
        }
        p += 2 * pairs;
        continue;
      }
    }
    out.Put(values[p]);
    current = values[p];
    ++p;
  }
}

bool RowHasCells(const uint8_t* row, int32_t columns) {
  return std::any_of(row, row + columns, [](uint8_t cell) { return cell != kEngineEmptyCell; });
}

int32_t EmptyRunLength(const uint8_t* row, int32_t from, int32_t columns) {
  int32_t n = 0;
  while (from + n < columns && row[from + n] == kEngineEmptyCell) ++n;
  return n;
}

int32_t SegmentLength(const uint8_t* row, int32_t from, int32_t columns) {
  int32_t n = 0;
  while (from + n < columns && IsOrientation(row[from + n])) ++n;
  return n;
}

uint8_t SingleCellCode(uint8_t cell) {
  if (cell == kEngineEmptyCell) return kCodeEmptyCell;
  return cell == kCodeValue120 ? kCodeValue120 : kCodeOtherValue;
}

}  // namespace

void EnginePackOrientation(const OrientationGrid& grid, ByteSink& out) {
  const int32_t columns = std::clamp(grid.columns, 1, kEngineGridSide);
  const int32_t rows = std::clamp(grid.rows, 1, kEngineGridSide);
  out.Put(static_cast<uint8_t>(columns - 1));
  out.Put(static_cast<uint8_t>(rows - 1));
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* row = grid.cells[r];
    int32_t current = kNoCurrent;
    int32_t c = 0;
    while (c < columns) {
      const int32_t empty = EmptyRunLength(row, c, columns);
      if (c + empty == columns) {
        int32_t next = r + 1;
        while (next < rows && !RowHasCells(grid.cells[next], columns)) ++next;
        if (next == rows) {
          out.Put(kCodeEmptyRows);
          return;
        }
        const int32_t skipped = std::min(next - r - 1, kLongestRun - 1);
        out.Put(static_cast<uint8_t>((skipped == 0 ? kCodeEmptyRun : kCodeEmptyRows) + skipped));
        r += skipped;
        break;
      }
      if (empty >= 2) {
        const int32_t run = std::min(empty, kLongestRun);
        out.Put(static_cast<uint8_t>(kCodeEmptyRun + run - 1));
        c += run;
        current = kNoCurrent;
        continue;
      }
      const int32_t segment = SegmentLength(row, c, columns);
      if (segment == 0) {
        current = SingleCellCode(row[c]);
        out.Put(static_cast<uint8_t>(current));
        ++c;
        continue;
      }
      PackSegment(row + c, segment, current, out);
      c += segment;
    }
  }
}

}  // namespace sarn::engine
