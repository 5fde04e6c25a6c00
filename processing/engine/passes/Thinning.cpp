#include "Thinning.h"

#include <cstring>

#include "../Allocation.h"
#include "RowBandLoop.h"

namespace sarn::engine {
namespace {

constexpr std::uint8_t kRidge = 0;
constexpr std::uint8_t kValley = 255;

// A neighbourhood is an 8-bit ring, bit k for neighbour k clockwise (y down) from north: N, NE, E, SE, S, SW,
// W, NW. The second sub-iteration reads the ring from south.
int Bit(int n, int k) { return (n >> (k % 8)) & 1; }

std::uint8_t ThinningEntry(int n) {
  int count = 0;
  for (int k = 0; k < 8; ++k) count += Bit(n, k);
  if (count < 3 || count == 8) return 0;
  int transitions = 0;
  for (int k = 0; k < 8; ++k) {
    if (Bit(n, k) == 0 && Bit(n, k + 1) == 1) ++transitions;
  }
  const int b0 = Bit(n, 0), b1 = Bit(n, 1), b2 = Bit(n, 2), b3 = Bit(n, 3), b4 = Bit(n, 4), b6 = Bit(n, 6);
  if (transitions == 1) return (b0 * b2 * b6 == 0 && b0 * b4 * b6 == 0) ? 1 : 0;
  if (transitions == 2) {
    return ((b0 * b6 != 0 && b2 + b3 + b4 == 0) || (b4 * b6 != 0 && b0 + b1 + b2 == 0)) ? 1 : 0;
  }
  return 0;
}

// The ring read from north: bit k set where neighbour k is ridge, from three rows of the copy.
int NeighbourBits(const std::uint8_t* above, const std::uint8_t* here, const std::uint8_t* below, int x) {
  auto ridge = [](std::uint8_t v, int k) { return (v == kRidge ? 1 : 0) << k; };
  return ridge(above[x], 0) | ridge(above[x + 1], 1) | ridge(here[x + 1], 2) | ridge(below[x + 1], 3) |
         ridge(below[x], 4) | ridge(below[x - 1], 5) | ridge(here[x - 1], 6) | ridge(above[x - 1], 7);
}

// The table index of a neighbourhood when the ring is read from neighbour `firstNeighbour` on: the bits turned
// by that many places.
int RotatedIndex(int bits, int firstNeighbour) {
  return ((bits >> firstNeighbour) | (bits << (8 - firstNeighbour))) & 0xFF;
}

}  // namespace

ThinningLookup EngineBuildThinningTable() {
  ThinningLookup table{};
  for (int n = 0; n < 256; ++n) table[n] = ThinningEntry(n);
  return table;
}

const ThinningLookup& ThinningTable() {
  static const ThinningLookup table = EngineBuildThinningTable();
  return table;
}

namespace {

// One sub-iteration's deletions in row y, decided on the copy taken before it; returns their number.
int DeleteInRow(const RowView& a, const std::uint8_t* before, int y, int sub, const ThinningLookup& table) {
  const std::size_t width = static_cast<std::size_t>(a.width);
  const std::uint8_t* here = before + static_cast<std::size_t>(y) * width;
  int deleted = 0;
  for (int x = 1; x <= a.width - 2; ++x) {
    if (here[x] != kRidge) continue;
    const int bits = NeighbourBits(here - width, here, here + width, x);
    if (table[sub == 0 ? bits : RotatedIndex(bits, 4)] == 0) continue;
    a.rows[y][x] = kValley;
    ++deleted;
  }
  return deleted;
}

}  // namespace

int EngineThin(const RowView& a, int iterationLimit) {
  if (a.width < 3 || a.height < 3) return 0;
  const ThinningLookup& table = ThinningTable();
  // One examined-row flag per sub-iteration; a deletion clears the flags of its row and both neighbours. The rows
  // are taken top to bottom, so a row is examined when its flag was clear when the sub-iteration began, or when
  // the row above it has just deleted. The first kind, the bulk of the work, run in row bands; then the flags are
  // kept in row order, the second kind examined on the way.
  ScratchVector<std::uint8_t> examined[2] = {ScratchVector<std::uint8_t>(a.height, 0),
                                             ScratchVector<std::uint8_t>(a.height, 0)};
  constexpr int kNotExamined = -1;
  ScratchVector<int> deletions(a.height, kNotExamined);
  ScratchVector<int> clearRows;
  clearRows.reserve(static_cast<std::size_t>(a.height));
  // The image as the sub-iteration found it: a sub-iteration changes only the rows that delete, and those are
  // copied again after it.
  const std::size_t width = static_cast<std::size_t>(a.width);
  ScratchVector<std::uint8_t> before(width * a.height);
  auto keepRow = [&](int y) { std::memcpy(&before[static_cast<std::size_t>(y) * width], a.rows[y], width); };
  for (int y = 0; y < a.height; ++y) keepRow(y);
  int deletedTotal = 0;
  for (int iteration = 0; iteration < iterationLimit; ++iteration) {
    int deletedThisIteration = 0;
    for (int sub = 0; sub < 2; ++sub) {
      clearRows.clear();
      for (int y = 1; y <= a.height - 2; ++y) {
        deletions[y] = kNotExamined;
        if (!examined[sub][y]) clearRows.push_back(y);
      }
      ForEachRowInBands(static_cast<int>(clearRows.size()), [&](int i) {
        const int y = clearRows[static_cast<std::size_t>(i)];
        deletions[y] = DeleteInRow(a, before.data(), y, sub, table);
      });
      for (int y = 1; y <= a.height - 2; ++y) {
        if (examined[sub][y]) continue;
        examined[sub][y] = 1;
        if (deletions[y] == kNotExamined) deletions[y] = DeleteInRow(a, before.data(), y, sub, table);
        deletedThisIteration += deletions[y];
        if (deletions[y] > 0) {
          for (int flags = 0; flags < 2; ++flags) {
            for (int row = y - 1; row <= y + 1; ++row) examined[flags][row] = 0;
          }
        }
      }
      for (int y = 1; y <= a.height - 2; ++y) {
        if (deletions[y] > 0) keepRow(y);
      }
    }
    deletedTotal += deletedThisIteration;
    if (deletedThisIteration == 0) break;
  }
  return deletedTotal;
}

}  // namespace sarn::engine
