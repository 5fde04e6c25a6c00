#include "bozorth/matcher.h"

#include <utility>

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
  const CodedPoints probeSide{probe.Points(), probe.Codes()};
  const CodedPoints gallerySide{scratch.galleryPoints, scratch.galleryCodes};
  const bool shortLists = ShortLists(static_cast<size_t>(probe.PointCount()), gallery.x.size());
  std::vector<PointPairing>& best = scratch.bestPairings;
  int score = GrowthScore(probeSide, gallerySide, scratch.growth, &best);
  // Where neighbourhoods agree nowhere, pair links add nothing (and cost most of a comparison); a small grown
  // set is still worth carrying over the rest of the overlap. Short lists are always linked: there a true
  // overlap may hold too few neighbours to grow a set, and links cost little.
  if (score >= kPairLinkGateScore || shortLists) {
    FindPairLinks(probe, scratch.galleryPairs, scratch.links);
    const int linked = ScoreLinks(scratch.links, probe.Points(), scratch.galleryPoints, scratch.cluster,
                                  &scratch.linkedPairings, &scratch.placedPairings);
    if (linked > score) score = linked, best.swap(scratch.linkedPairings);
  } else {
    scratch.placedPairings.clear();
  }
  // Short lists are grown from the gallery's side too; the weaker of the two grown sets is still consolidated.
  std::vector<PointPairing>& backward = scratch.backwardPairings;
  backward.clear();
  if (shortLists) {
    const int grown = GrowthScore(gallerySide, probeSide, scratch.growth, &backward);
    for (PointPairing& p : backward) std::swap(p.probe, p.gallery);
    if (grown > score) score = grown, best.swap(backward);
  }
  // The best set found, the largest set the pair links placed alike and the other grown set, each looked at again.
  bool confirmed = false;
  for (std::vector<PointPairing>* seed : {&best, &scratch.placedPairings, &backward}) {
    const int consolidated = ConsolidatedScore(probe.Points(), scratch.galleryPoints, *seed, scratch.consolidation,
                                               &scratch.linkedPairings);
    confirmed = confirmed || consolidated > 0;
    if (consolidated > score) score = consolidated, best.swap(scratch.linkedPairings);
  }
  if (!confirmed && static_cast<int>(best.size()) >= kConsolidateMinSeed) {
    score = score * kUnconfirmedScorePercent / 100;
  }
  if (pairings) pairings->swap(best);
  return score;
}

}  // namespace sarn::nbis::bozorth
