// The comparison of a prepared probe with one gallery list.
#pragma once

#include <vector>

#include "bozorth/cluster.h"
#include "bozorth/consolidate.h"
#include "bozorth/local_growth.h"
#include "bozorth/pair_links.h"
#include "bozorth/pair_table.h"
#include "bozorth/prepared_probe.h"

namespace sarn::nbis::bozorth {

// Working storage of one thread's comparisons; reusing it avoids allocation per comparison.
struct MatchScratch {
  std::vector<MatcherPoint> galleryPoints;
  std::vector<PairEntry> galleryPairs;
  std::vector<PairLink> links;
  ClusterScratch cluster;
  std::vector<LocalCode> galleryCodes;
  GrowthScratch growth;
  std::vector<PointPairing> linkedPairings;
  std::vector<PointPairing> bestPairings;
  std::vector<PointPairing> placedPairings;
  std::vector<PointPairing> backwardPairings;
  ConsolidationScratch consolidation;
};

// The score of probe against gallery (read as the probe was): the strongest of the correspondences grown from
// alike neighbourhoods (from both sides for short lists), where those found some agreement the pair-link
// clusters, and the best of these sets, the pair links' largest alike-placed set and the other grown set each
// carried over the whole overlap by a smooth map; a set that no map carries scores less. 0 when either has fewer
// than minComputable points.
// The gallery holds at most 200 points.
// When `pairings` is given it receives the correspondences the score counted.
int MatchScore(const PreparedProbe& probe, const XytColumns& gallery, int minComputable, MatchScratch& scratch,
               std::vector<PointPairing>* pairings = nullptr);

}  // namespace sarn::nbis::bozorth
