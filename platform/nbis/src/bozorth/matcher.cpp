#include "bozorth/matcher.h"

namespace sarn::nbis::bozorth {

int MatchScore(const PreparedProbe& probe, const XytColumns& gallery, int minComputable, MatchScratch& scratch,
               std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  int galleryCount = static_cast<int>(gallery.x.size());
  if (probe.PointCount() < minComputable || galleryCount < minComputable) return 0;
  scratch.galleryPoints = ReadPoints(gallery, probe.ReadingUsed());
  BuildPairTable(scratch.galleryPoints, /*directed=*/false, scratch.galleryPairs);
  FindPairLinks(probe, scratch.galleryPairs, scratch.links);
  return ScoreLinks(scratch.links, probe.Points(), scratch.galleryPoints, scratch.cluster, pairings);
}

}  // namespace sarn::nbis::bozorth
