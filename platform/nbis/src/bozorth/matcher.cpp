#include "bozorth/matcher.h"

#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

int MatchScore(const PreparedProbe& probe, const XytColumns& gallery, int minComputable, MatchScratch& scratch,
               std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  int galleryCount = static_cast<int>(gallery.x.size());
  if (probe.PointCount() < minComputable || galleryCount < minComputable) return 0;
  scratch.galleryPoints = ReadPoints(gallery, probe.ReadingUsed());
  BuildPairTable(scratch.galleryPoints, /*directed=*/false, scratch.galleryPairs);
  BuildLocalCodes(scratch.galleryPoints.size(), scratch.galleryPairs, /*directed=*/false, scratch.galleryCodes);
  const int grown = GrowthScore(CodedPoints{probe.Points(), probe.Codes()},
                                CodedPoints{scratch.galleryPoints, scratch.galleryCodes}, scratch.growth, pairings);
  if (grown < kPairLinkGateScore) return grown;
  FindPairLinks(probe, scratch.galleryPairs, scratch.links);
  const int linked = ScoreLinks(scratch.links, probe.Points(), scratch.galleryPoints, scratch.cluster,
                                pairings ? &scratch.linkedPairings : nullptr);
  if (linked <= grown) return grown;
  if (pairings) pairings->swap(scratch.linkedPairings);
  return linked;
}

}  // namespace sarn::nbis::bozorth
