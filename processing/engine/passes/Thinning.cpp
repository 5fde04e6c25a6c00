#include "Thinning.h"

#include <algorithm>
#include <cstring>

#include "../Allocation.h"
#include "RowBandLoop.h"

namespace sarn::engine {
namespace {

constexpr std::uint8_t kRidge = 0;
constexpr std::uint8_t kValley = 255;
static_assert(kValley == 0xFF, "a deletion ors its pixel with the valley value");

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

// A 3 x 3 neighbourhood as 9 bits: three per column (bit 0 above, 1 the row itself, 2 below set where ridge), the
// left column highest. For each, 0xFF (the valley value) when a sub-iteration deletes the centre, else 0: a ridge
// centre goes when its ring, read from north (first sub-iteration) or south (second), the thinning table deletes.
using NeighbourhoodDecisions = std::array<std::uint8_t, 512>;

NeighbourhoodDecisions DecisionsOf(const ThinningLookup& table, int sub) {
  NeighbourhoodDecisions decisions{};
  for (int n = 0; n < 512; ++n) {
    const int left = n >> 6, centre = (n >> 3) & 7, right = n & 7;
    if ((centre & 2) == 0) continue;
    // The ring clockwise from north: N, NE, E, SE, S, SW, W, NW.
    const int ring = (centre & 1) | (right & 1) << 1 | ((right >> 1) & 1) << 2 | ((right >> 2) & 1) << 3 |
                     ((centre >> 2) & 1) << 4 | ((left >> 2) & 1) << 5 | ((left >> 1) & 1) << 6 | (left & 1) << 7;
    decisions[n] = table[sub == 0 ? ring : RotatedIndex(ring, 4)] != 0 ? kValley : 0;
  }
  return decisions;
}

// Whether any of the n bytes is ridge (0); eight at a time.
bool AnyRidge(const std::uint8_t* p, int n) {
  if (n == 8) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
  }
  for (int i = 0; i < n; ++i) {
    if (p[i] == kRidge) return true;
  }
  return false;
}

// One sub-iteration's deletions in row y, decided on the copy taken before it; returns their number. Stretches
// of eight columns without a ridge centre delete nothing and are passed over; inside the others the
// neighbourhood slides along one column at a time, and each pixel of the row is or-ed with its decision (a
// deletion turns it into the valley value, anything else leaves it), without a branch to mispredict.
int DeleteInRow(const RowView& a, const std::uint8_t* before, int y, const NeighbourhoodDecisions& decisions) {
  constexpr int kStretch = 8;
  const std::size_t width = static_cast<std::size_t>(a.width);
  const std::uint8_t* here = before + static_cast<std::size_t>(y) * width;
  const std::uint8_t* above = here - width;
  const std::uint8_t* below = here + width;
  auto column = [&](int x) {
    return (above[x] == kRidge ? 1 : 0) | (here[x] == kRidge ? 2 : 0) | (below[x] == kRidge ? 4 : 0);
  };
  std::uint8_t* out = a.rows[y];
  int deleted = 0;
  const int last = a.width - 2;
  for (int start = 1; start <= last; start += kStretch) {
    const int end = std::min(start + kStretch - 1, last);
    if (!AnyRidge(here + start, end - start + 1)) continue;
    int neighbourhood = column(start - 1) << 3 | column(start);
    for (int x = start; x <= end; ++x) {
      neighbourhood = ((neighbourhood << 3) | column(x + 1)) & 0x1FF;
      const std::uint8_t decision = decisions[neighbourhood];
      out[x] |= decision;
      deleted += decision & 1;
    }
  }
  return deleted;
}

}  // namespace

int EngineThin(const RowView& a, int iterationLimit) {
  if (a.width < 3 || a.height < 3) return 0;
  static const NeighbourhoodDecisions kDecisions[2] = {DecisionsOf(ThinningTable(), 0),
                                                        DecisionsOf(ThinningTable(), 1)};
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
        deletions[y] = DeleteInRow(a, before.data(), y, kDecisions[sub]);
      });
      for (int y = 1; y <= a.height - 2; ++y) {
        if (examined[sub][y]) continue;
        examined[sub][y] = 1;
        if (deletions[y] == kNotExamined) deletions[y] = DeleteInRow(a, before.data(), y, kDecisions[sub]);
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
