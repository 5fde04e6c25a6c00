#include "bozorth/matcher.h"

#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

int MatchScore(const PreparedProbe& probe, const XytColumns& gallery, int minComputable, MatchScratch& scratch,
               std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  int galleryCount = static_cast<int>(gallery.x.size());
  if (probe.PointCount() < minComputable || galleryCount < minComputable) return 0;
  ReadPoints(gallery, probe.ReadingUsed(), scratch.galleryPoints);
  BuildPairTable(scratch.galleryPoints, /*directed=*/false, scratch.galleryPairs);
  BuildLocalCodes(scratch.galleryPoints.size(), scratch.galleryPairs, /*directed=*/false, scratch.galleryCodes);
  std::vector<PointPairing>& best = scratch.bestPairings;
  int score = GrowthScore(CodedPoints{probe.Points(), probe.Codes()},
                          CodedPoints{scratch.galleryPoints, scratch.galleryCodes}, scratch.growth, &best);
  // Where neighbourhoods agree nowhere, pair links add nothing (and cost most of a comparison); a small grown
  // set is still worth carrying over the rest of the overlap. Short lists are always linked: there a true
  // overlap may hold too few neighbours to grow a set, and links cost little.
  if (score >= kPairLinkGateScore || ShortLists(static_cast<size_t>(probe.PointCount()), gallery.x.size())) {
    FindPairLinks(probe, scratch.galleryPairs, scratch.links);
    const int linked = ScoreLinks(scratch.links, probe.Points(), scratch.galleryPoints, scratch.cluster,
                                  &scratch.linkedPairings, &scratch.placedPairings);
    if (linked > score) score = linked, best.swap(scratch.linkedPairings);
  } else {
    scratch.placedPairings.clear();
  }
  // The best set either path found, and the largest set the pair links placed alike, each looked at again.
  for (std::vector<PointPairing>* seed : {&best, &scratch.placedPairings}) {
    const int consolidated = ConsolidatedScore(probe.Points(), scratch.galleryPoints, *seed, scratch.consolidation,
                                               &scratch.linkedPairings);
    if (consolidated > score) score = consolidated, best.swap(scratch.linkedPairings);
  }
  if (pairings) pairings->swap(best);
  return score;
}

}  // namespace sarn::nbis::bozorth
