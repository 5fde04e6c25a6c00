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

// A minutia of the probe and the gallery minutia it was taken to be, as indexes into the two point lists.
struct PointPairing {
  int probe = 0;
  int gallery = 0;
};

// The number of links in the best cluster; 0 when there are none. The links index the two point lists. When
// `pairings` is given it receives the correspondences of the cluster that gave the score. When `placed` is given
// it receives, whatever the score, the largest set of correspondences that agreed on one placement, before those
// with too few links were dropped: a seed for a second look.
int ScoreLinks(std::span<const PairLink> links, std::span<const MatcherPoint> probe,
               std::span<const MatcherPoint> gallery, ClusterScratch& scratch,
               std::vector<PointPairing>* pairings = nullptr, std::vector<PointPairing>* placed = nullptr);

}  // namespace sarn::nbis::bozorth
