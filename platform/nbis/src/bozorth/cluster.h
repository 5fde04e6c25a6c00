// From pair links to a score: the largest connected, one-to-one cluster of links that agree on one rotation and
// whose correspondences agree on one placement.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bozorth/pair_links.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

// Working storage reused between comparisons.
struct ClusterScratch {
  std::vector<uint32_t> votes;       // per (probe, gallery) correspondence
  std::vector<uint16_t> touched;     // correspondences with votes
  std::vector<const PairLink*> selected;
};

// The number of links in the best cluster; 0 when there are none. The links index the two point lists.
int ScoreLinks(std::span<const PairLink> links, std::span<const MatcherPoint> probe,
               std::span<const MatcherPoint> gallery, ClusterScratch& scratch);

}  // namespace sarn::nbis::bozorth
