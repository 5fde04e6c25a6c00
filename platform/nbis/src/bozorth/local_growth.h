// Correspondences grown from the minutia pairs whose neighbourhoods look most alike: from each seed the set takes
// on, one at a time, the candidate that its nearest accepted correspondences place best, the placement (a turn,
// stretch and shift refitted as the set grows) carried from those neighbours so that skin distorted between two
// impressions is followed piece by piece.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "bozorth/bozorth_params.h"
#include "bozorth/cluster.h"
#include "bozorth/local_code.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

// A probe minutia, a gallery minutia and how alike their neighbourhoods are.
struct Candidate {
  uint8_t probe = 0;
  uint8_t gallery = 0;
  int16_t similarity = 0;  // per mille
};

// An accepted correspondence near a candidate: its squared distance in the probe and its index in the set.
struct Anchor {
  double d2 = 0;
  int accepted = -1;
};

// Working storage reused between comparisons.
struct GrowthScratch {
  std::vector<Candidate> candidates;
  std::vector<uint8_t> open;                                    // per candidate: may still join
  std::vector<std::array<Anchor, kGrowthAnchors>> anchors;  // per candidate: nearest accepted, nearest first
  std::vector<int> accepted;                                    // candidate indexes, in the order they joined
  std::vector<int> best;
  std::vector<uint8_t> seeded;  // per candidate: part of an earlier grown set
};

// The probe or gallery side of a comparison with its local codes.
struct CodedPoints {
  std::span<const MatcherPoint> points;
  std::span<const LocalCode> codes;
};

// Whether two lists are short by the geometric mean of their lengths.
inline bool ShortLists(size_t probeCount, size_t galleryCount) {
  return static_cast<double>(probeCount) * static_cast<double>(galleryCount) <
         static_cast<double>(kShortList) * kShortList;
}

// The score of the best grown set on the pair-link score's scale; 0 when no set reaches the least size. When
// `pairings` is given it receives that set's correspondences.
int GrowthScore(const CodedPoints& probe, const CodedPoints& gallery, GrowthScratch& scratch,
                std::vector<PointPairing>* pairings = nullptr);

}  // namespace sarn::nbis::bozorth
