// Each minutia's neighbourhood as a bit code that does not change when the print turns or shifts: the
// neighbours' places in the minutia's own frame and their directions relative to its direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "bozorth/bozorth_params.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

static_assert(kCodeGridSide * kCodeGridSide == 64, "one 64-bit word holds one direction band of cells");

struct LocalCode {
  std::array<uint64_t, kCodeDirectionBands> bands{};  // bit cy * side + cx of band b: a neighbour there
  int bits = 0;                                        // bits set
};

// The code of every one of `pointCount` points, in their order, from their pair table (directed: each pair in
// both orders, each entry giving its first minutia a neighbour; otherwise each pair once, giving both).
void BuildLocalCodes(size_t pointCount, std::span<const PairEntry> pairs, bool directed, std::vector<LocalCode>& out);

// The bits two codes share; inline, as the candidate search compares every code of one list with every code of
// the other. Bits are counted in each word's nibbles (at most 4 each), the nibbles of two words added (at most 8),
// those folded into bytes and summed over all words (at most 8 * bands), then the bytes added: no call out where
// the processor has no population count instruction.
inline int SharedBits(const LocalCode& a, const LocalCode& b) {
  static_assert(kCodeDirectionBands <= 31, "byte sums stay below 256");
  constexpr uint64_t kOdd = 0x5555555555555555ULL, kPairs = 0x3333333333333333ULL, kNibbles = 0x0F0F0F0F0F0F0F0FULL;
  auto nibbleCounts = [&](int band) {
    uint64_t x = a.bands[band] & b.bands[band];
    x -= (x >> 1) & kOdd;
    return (x & kPairs) + ((x >> 2) & kPairs);
  };
  uint64_t bytes = 0;
  for (int band = 0; band < kCodeDirectionBands; band += 2) {
    const uint64_t two = nibbleCounts(band) + (band + 1 < kCodeDirectionBands ? nibbleCounts(band + 1) : 0);
    bytes += (two & kNibbles) + ((two >> 4) & kNibbles);
  }
  return static_cast<int>((bytes * 0x0101010101010101ULL) >> 56);
}

// How alike two codes are, per mille of their bits that both share (0 when either has too few bits).
int CodeSimilarity(const LocalCode& a, const LocalCode& b);

}  // namespace sarn::nbis::bozorth
