// A second look at the best correspondences a comparison found: a smooth map of the skin between the two
// impressions is fitted to them (an affine placement with the residuals of its correspondences spread to their
// surroundings), every minutia of the probe is carried by it and paired with the gallery minutia it lands on, and
// the pairs are scored against the minutiae of the area both impressions cover.
#pragma once

#include <span>
#include <vector>

#include "bozorth/cluster.h"
#include "bozorth/outline.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

// Working storage reused between comparisons.
struct ConsolidationScratch {
  std::vector<PointPairing> set;
  std::vector<PlanePoint> carried;  // per probe point: where the map carries it
  struct Option {
    int probe;
    int gallery;
    double share;  // distance from where it was carried, as a share of what is allowed
  };
  std::vector<Option> options;
};

// The score of the consolidated correspondences on the pair-link score's scale; 0 when the seed or the
// consolidated set is smaller than the least size. When `pairings` is given it receives the consolidated set.
int ConsolidatedScore(std::span<const MatcherPoint> probe, std::span<const MatcherPoint> gallery,
                      std::span<const PointPairing> seed, ConsolidationScratch& scratch,
                      std::vector<PointPairing>* pairings = nullptr);

}  // namespace sarn::nbis::bozorth
