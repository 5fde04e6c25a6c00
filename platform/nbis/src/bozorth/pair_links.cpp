#include "bozorth/pair_links.h"

#include <algorithm>
#include <cstdlib>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

bool LengthsCompatible(int probeLength, int galleryLength) {
  int difference = std::abs(probeLength - galleryLength);
  int allowed = std::max(kMinDistanceTolerance, (probeLength + galleryLength) * kDistanceTolerancePercent / 200);
  return difference <= allowed;
}

namespace {

// Generous search bounds; the exact test follows.
int SearchTolerance(int galleryLength) {
  return std::max(kMinDistanceTolerance, galleryLength * (kDistanceTolerancePercent + 1) / 100 + 1);
}

void LinkBin(std::span<const PairEntry> bin, const PairEntry& g, std::vector<PairLink>& out) {
  int tolerance = SearchTolerance(g.length);
  auto begin = std::lower_bound(bin.begin(), bin.end(), g.length - tolerance,
                                [](const PairEntry& e, int length) { return e.length < length; });
  for (auto it = begin; it != bin.end() && it->length <= g.length + tolerance; ++it) {
    if (out.size() >= kMaxPairLinks) return;
    const PairEntry& p = *it;
    if (!LengthsCompatible(p.length, g.length)) continue;
    if (AngleDistance(p.beta1, g.beta1) > kAngleToleranceDeg) continue;
    if (AngleDistance(p.beta2, g.beta2) > kAngleToleranceDeg) continue;
    out.push_back(PairLink{p.first, p.second, g.first, g.second,
                           static_cast<int16_t>(WrapDegrees360(g.line - p.line))});
  }
}

}  // namespace

void FindPairLinks(const PreparedProbe& probe, std::span<const PairEntry> gallery, std::vector<PairLink>& out) {
  out.clear();
  constexpr int kBins = PreparedProbe::kAngleBins;
  constexpr int kWidth = PreparedProbe::kDegreesPerBin;
  for (const PairEntry& g : gallery) {
    int low = WrapDegrees360(g.beta1 - kAngleToleranceDeg) / kWidth;
    int high = WrapDegrees360(g.beta1 + kAngleToleranceDeg) / kWidth;
    for (int bin = low;; bin = (bin + 1) % kBins) {
      LinkBin(probe.Bin(bin), g, out);
      if (bin == high) break;
    }
  }
}

}  // namespace sarn::nbis::bozorth
