#include "Thinning.h"

#include <vector>

namespace sarn::engine {
namespace {

constexpr std::uint8_t kRidge = 0;
constexpr std::uint8_t kValley = 255;

struct Offset {
  int dx;
  int dy;
};

// Neighbours clockwise (y down) from north; the second sub-iteration starts from south.
constexpr Offset kClockwiseFromNorth[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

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

int NeighbourIndex(const std::vector<std::uint8_t>& before, int width, int x, int y, int firstNeighbour) {
  int index = 0;
  for (int k = 0; k < 8; ++k) {
    const Offset& o = kClockwiseFromNorth[(k + firstNeighbour) % 8];
    if (before[static_cast<std::size_t>(y + o.dy) * width + (x + o.dx)] == kRidge) index |= 1 << k;
  }
  return index;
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

int EngineThin(const RowView& a, int iterationLimit) {
  if (a.width < 3 || a.height < 3) return 0;
  const ThinningLookup& table = ThinningTable();
  // One examined-row flag per sub-iteration; a deletion clears the flags of its row and both neighbours.
  std::vector<std::uint8_t> examined[2] = {std::vector<std::uint8_t>(a.height, 0),
                                           std::vector<std::uint8_t>(a.height, 0)};
  std::vector<std::uint8_t> before(static_cast<std::size_t>(a.width) * a.height);
  int deletedTotal = 0;
  for (int iteration = 0; iteration < iterationLimit; ++iteration) {
    int deletedThisIteration = 0;
    for (int sub = 0; sub < 2; ++sub) {
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) before[static_cast<std::size_t>(y) * a.width + x] = a(x, y);
      for (int y = 1; y <= a.height - 2; ++y) {
        if (examined[sub][y]) continue;
        examined[sub][y] = 1;
        bool deletedInRow = false;
        for (int x = 1; x <= a.width - 2; ++x) {
          if (before[static_cast<std::size_t>(y) * a.width + x] != kRidge) continue;
          if (table[NeighbourIndex(before, a.width, x, y, sub == 0 ? 0 : 4)] == 0) continue;
          a(x, y) = kValley;
          deletedInRow = true;
          ++deletedThisIteration;
        }
        if (deletedInRow) {
          for (int flags = 0; flags < 2; ++flags) {
            for (int row = y - 1; row <= y + 1; ++row) examined[flags][row] = 0;
          }
        }
      }
    }
    deletedTotal += deletedThisIteration;
    if (deletedThisIteration == 0) break;
  }
  return deletedTotal;
}

}  // namespace sarn::engine
