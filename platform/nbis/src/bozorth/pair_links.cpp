#include "bozorth/pair_links.h"

#include <algorithm>
#include <cstdlib>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

bool LengthsCompatible(int probeLength, int galleryLength) {
  int difference = std::abs(probeLength - galleryLength);
  int allowed = kMinDistanceTolerance + (probeLength + galleryLength) * kDistanceTolerancePercent / 200;
  return difference <= allowed;
}

bool LengthsTight(int probeLength, int galleryLength) {
  int difference = std::abs(probeLength - galleryLength);
  return difference <= kTightMinDistanceTolerance + (probeLength + galleryLength) * kTightDistanceTolerancePercent / 200;
}

namespace {

// Generous search bounds; the exact test follows.
int SearchTolerance(int galleryLength) {
  return kMinDistanceTolerance + galleryLength * (kDistanceTolerancePercent + 1) / 100 + 1;
}

void LinkRun(std::span<const PairEntry> run, const PairEntry& g, std::vector<PairLink>& out) {
  for (const PairEntry& p : run) {
    if (out.size() >= kMaxPairLinks) return;
    if (NormalisedAngleDistance(p.beta2, g.beta2) > kAngleToleranceDeg) continue;
    if (NormalisedAngleDistance(p.beta1, g.beta1) > kAngleToleranceDeg) continue;
    if (!LengthsCompatible(p.length, g.length)) continue;
    out.push_back(PairLink{p.first, p.second, g.first, g.second,
                           static_cast<int16_t>(WrapDegrees360(g.line - p.line)), LengthsTight(p.length, g.length)});
  }
}

// The angle bins within the angle tolerance of an angle, as a run that may wrap.
struct BinRange {
  int low = 0;
  int count = 0;
  int Bin(int i) const { return (low + i) % PreparedProbe::kAngleBins; }
};

BinRange BinsAround(int degrees) {
  int low = PreparedProbe::BinOf(WrapDegrees360(degrees - kAngleToleranceDeg));
  int high = PreparedProbe::BinOf(WrapDegrees360(degrees + kAngleToleranceDeg));
  int count = (high - low + PreparedProbe::kAngleBins) % PreparedProbe::kAngleBins + 1;
  return BinRange{low, count};
}

}  // namespace

void FindPairLinks(const PreparedProbe& probe, std::span<const PairEntry> gallery, std::vector<PairLink>& out) {
  out.clear();
  for (const PairEntry& g : gallery) {
    int tolerance = SearchTolerance(g.length);
    int firstBand = PreparedProbe::BandOf(g.length - tolerance), lastBand = PreparedProbe::BandOf(g.length + tolerance);
    BinRange bins = BinsAround(g.beta1);
    for (int i = 0; i < bins.count; ++i) LinkRun(probe.Run(bins.Bin(i), firstBand, lastBand), g, out);
  }
}

}  // namespace sarn::nbis::bozorth
