#include "Thinning.h"

#include <algorithm>
#include <bit>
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

std::uint64_t EngineDeletablePixels(const RingPlanes& ring) {
  // Per lane, whether at least one, two or three neighbours are ridge, whether all are, and the same counts for
  // the places where a background neighbour is followed clockwise by a ridge one.
  std::uint64_t one = 0, two = 0, three = 0, all = ~std::uint64_t{0};
  std::uint64_t oneChange = 0, twoChanges = 0, threeChanges = 0;
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t ridge = ring[k];
    three |= two & ridge;
    two |= one & ridge;
    one |= ridge;
    all &= ridge;
    const std::uint64_t change = ~ridge & ring[(k + 1) % 8];
    threeChanges |= twoChanges & change;
    twoChanges |= oneChange & change;
    oneChange |= change;
  }
  const std::uint64_t countAllowed = three & ~all;  // 3 to 7 ridge neighbours
  const std::uint64_t exactlyOneChange = oneChange & ~twoChanges;
  const std::uint64_t exactlyTwoChanges = twoChanges & ~threeChanges;
  const std::uint64_t kept = ring[0] & ring[6] & (ring[2] | ring[4]);
  const std::uint64_t corner = (ring[0] & ring[6] & ~(ring[2] | ring[3] | ring[4])) |
                               (ring[4] & ring[6] & ~(ring[0] | ring[1] | ring[2]));
  return countAllowed & ((exactlyOneChange & ~kept) | (exactlyTwoChanges & corner));
}

namespace {

constexpr int kLane = 64;

// Rows of pixels as bits: bit x % 64 of word x / 64 of a row stands for pixel x.
class BitRows {
 public:
  BitRows(int width, int height)
      : words_((static_cast<std::size_t>(width) + kLane - 1) / kLane), width_(width),
        bits_(words_ * static_cast<std::size_t>(height), 0) {}

  std::size_t words() const { return words_; }
  const std::uint64_t* row(int y) const { return &bits_[static_cast<std::size_t>(y) * words_]; }
  std::uint64_t* row(int y) { return &bits_[static_cast<std::size_t>(y) * words_]; }

  // Sets the row's bits where the pixels are ridge (0), eight pixels at a time.
  void TakeRidge(int y, const std::uint8_t* pixels) {
    std::uint64_t* out = row(y);
    std::fill(out, out + words_, 0);
    int x = 0;
    for (; x + 8 <= width_; x += 8) {
      std::uint64_t v;
      std::memcpy(&v, pixels + x, sizeof v);
      // The high bit of each byte set where the byte is not 0, without carries between bytes.
      const std::uint64_t nonZero = ((v & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | v;
      const std::uint64_t ridge = (~nonZero & 0x8080808080808080ull) >> 7;  // bit 0 of each ridge byte
      out[x / kLane] |= ((ridge * 0x0102040810204080ull) >> 56) << (x % kLane);  // byte i's bit to bit i
    }
    for (; x < width_; ++x) out[x / kLane] |= std::uint64_t{pixels[x] == kRidge} << (x % kLane);
  }

 private:
  std::size_t words_;
  int width_;
  ScratchVector<std::uint64_t> bits_;
};

// Word w of a row of bits seen from each lane's right neighbour (x + 1) and left neighbour (x - 1).
std::uint64_t FromRight(const std::uint64_t* row, std::size_t w, std::size_t words) {
  return (row[w] >> 1) | (w + 1 < words ? row[w + 1] << 63 : 0);
}
std::uint64_t FromLeft(const std::uint64_t* row, std::size_t w) {
  return (row[w] << 1) | (w > 0 ? row[w - 1] >> 63 : 0);
}

// The lanes of word w whose columns lie in 1 .. width - 2.
std::uint64_t InteriorLanes(std::size_t w, int width) {
  std::uint64_t lanes = ~std::uint64_t{0};
  const int first = static_cast<int>(w) * kLane;
  if (first == 0) lanes &= ~std::uint64_t{1};
  const int end = width - 1 - first;  // lanes from here on are outside
  if (end < kLane) lanes &= end <= 0 ? 0 : (std::uint64_t{1} << end) - 1;
  return lanes;
}

// One sub-iteration's deletions in row y, decided 64 pixels at a time on the ridge bits taken before it, and
// marked in the row's `gone` bits; returns their number. The second sub-iteration reads each ring from south: the
// planes turned by four places.
int DeleteInRow(const RowView& a, const BitRows& before, int y, int sub, BitRows& gone) {
  const std::uint64_t* above = before.row(y - 1);
  const std::uint64_t* here = before.row(y);
  const std::uint64_t* below = before.row(y + 1);
  const std::size_t words = before.words();
  std::uint64_t* goneHere = gone.row(y);
  int deleted = 0;
  for (std::size_t w = 0; w < words; ++w) {
    goneHere[w] = 0;
    const std::uint64_t centres = here[w] & InteriorLanes(w, a.width);
    if (centres == 0) continue;
    // N, NE, E, SE, S, SW, W, NW.
    const RingPlanes north = {above[w],           FromRight(above, w, words), FromRight(here, w, words),
                              FromRight(below, w, words), below[w],         FromLeft(below, w),
                              FromLeft(here, w),  FromLeft(above, w)};
    RingPlanes ring = north;
    if (sub == 1) {
      for (int k = 0; k < 8; ++k) ring[k] = north[(k + 4) % 8];
    }
    std::uint64_t deletions = centres & EngineDeletablePixels(ring);
    goneHere[w] = deletions;
    deleted += std::popcount(deletions);
    for (; deletions != 0; deletions &= deletions - 1) {
      a.rows[y][static_cast<int>(w) * kLane + std::countr_zero(deletions)] = kValley;
    }
  }
  return deleted;
}

}  // namespace

int EngineThin(const RowView& a, int iterationLimit) {
  if (a.width < 3 || a.height < 3) return 0;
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
  // The ridge as the sub-iteration found it, and what it deleted: a deletion only ever clears a ridge bit.
  BitRows before(a.width, a.height);
  BitRows gone(a.width, a.height);
  ForEachRowInBands(a.height, [&](int y) { before.TakeRidge(y, a.rows[y]); });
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
        deletions[y] = DeleteInRow(a, before, y, sub, gone);
      });
      for (int y = 1; y <= a.height - 2; ++y) {
        if (examined[sub][y]) continue;
        examined[sub][y] = 1;
        if (deletions[y] == kNotExamined) deletions[y] = DeleteInRow(a, before, y, sub, gone);
        deletedThisIteration += deletions[y];
        if (deletions[y] > 0) {
          for (int flags = 0; flags < 2; ++flags) {
            for (int row = y - 1; row <= y + 1; ++row) examined[flags][row] = 0;
          }
        }
      }
      for (int y = 1; y <= a.height - 2; ++y) {
        if (deletions[y] <= 0) continue;
        for (std::size_t w = 0; w < before.words(); ++w) before.row(y)[w] &= ~gone.row(y)[w];
      }
    }
    deletedTotal += deletedThisIteration;
    if (deletedThisIteration == 0) break;
  }
  return deletedTotal;
}

}  // namespace sarn::engine
