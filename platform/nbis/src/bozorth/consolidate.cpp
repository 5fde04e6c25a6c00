#include "bozorth/consolidate.h"

#include <algorithm>
#include <cmath>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"
#include "bozorth/placement_fit.h"

namespace sarn::nbis::bozorth {
namespace {

double Distance2(const PlanePoint& a, const PlanePoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

struct Sides {
  std::span<const MatcherPoint> probe;
  std::span<const MatcherPoint> gallery;
};

// The least-squares affine placement of the set, drawn towards its best similarity so that a set lying near one
// line still gives a sound map.
AffinePlacement FitAffine(std::span<const PointPairing> set, const Sides& sides) {
  const PairMoments m = MomentsOf(set.size(), [&](size_t i) {
    return std::pair{PlaneOf(sides.probe[set[i].probe]), PlaneOf(sides.gallery[set[i].gallery])};
  });
  return RidgeAffine(m, SimilarityOf(m), kConsolidateRidgePx);
}

constexpr double kTwoSigma2 = 2.0 * kConsolidateKernelPx * kConsolidateKernelPx;

// The affine placement bent by the residuals of the set's correspondences, each spread to its surroundings by a
// Gaussian kernel and drawn towards no bend where few correspondences are near.
class SmoothMap {
 public:
  SmoothMap(const Sides& sides, ConsolidationScratch& s) : sides_(sides), s_(s), affine_(FitAffine(s.set, sides)) {
    s.rests.clear();
    for (const PointPairing& c : s.set) {
      const PlanePoint a = PlaneOf(sides.probe[c.probe]), g = PlaneOf(sides.gallery[c.gallery]);
      const PlanePoint placed = affine_.Apply(a);
      s.rests.push_back({static_cast<size_t>(c.probe), a, PlanePoint{g.x - placed.x, g.y - placed.y}});
    }
  }

  int Turn() const { return affine_.Turn(); }

  // Where the map carries probe point p, leaving out the set's correspondence `skip` (-1: none), and the
  // distance to the nearest correspondence it rests on.
  PlanePoint Carry(size_t p, int skip, double* nearest = nullptr) const {
    const PlanePoint at = PlaneOf(sides_.probe[p]);
    PlanePoint q = affine_.Apply(at);
    double rx = 0, ry = 0, total = kConsolidatePriorWeightPercent / 100.0, least = 1e18;
    for (size_t i = 0; i < s_.rests.size(); ++i) {
      if (static_cast<int>(i) == skip) continue;
      const ConsolidationScratch::Rest& r = s_.rests[i];
      const double d2 = Distance2(at, r.at);
      least = std::min(least, d2);
      const double w = s_.kernel.Weight(p, r.probe, d2);
      rx += w * r.residual.x, ry += w * r.residual.y, total += w;
    }
    if (nearest) *nearest = std::sqrt(least);
    return PlanePoint{q.x + rx / total, q.y + ry / total};
  }

 private:
  Sides sides_;
  ConsolidationScratch& s_;
  AffinePlacement affine_;
};

// Every probe minutia paired, one to one and closest first, with a gallery minutia it is carried near and whose
// direction turns as the map does.
void Repair(const Sides& sides, ConsolidationScratch& s) {
  const SmoothMap map(sides, s);
  const int turn = map.Turn();
  s.inSet.assign(sides.probe.size(), -1);
  for (size_t i = 0; i < s.set.size(); ++i) s.inSet[s.set[i].probe] = static_cast<int>(i);
  s.options.clear();
  for (size_t p = 0; p < sides.probe.size(); ++p) {
    double nearest = 0;
    const PlanePoint q = map.Carry(p, s.inSet[p], &nearest);
    const double allowed = kConsolidateRadiusPx + kConsolidateRadiusPercent / 100.0 * nearest;
    for (size_t g = 0; g < sides.gallery.size(); ++g) {
      const double d2 = Distance2(q, PlaneOf(sides.gallery[g]));
      if (d2 > allowed * allowed) continue;
      if (AngleDistance(sides.gallery[g].theta - sides.probe[p].theta, turn) > kConsolidateDirectionToleranceDeg)
        continue;
      s.options.push_back({static_cast<int>(p), static_cast<int>(g), std::sqrt(d2) / allowed});
    }
  }
  std::stable_sort(s.options.begin(), s.options.end(), [](const auto& a, const auto& b) { return a.share < b.share; });
  s.probeTaken.assign(sides.probe.size(), 0);
  s.galleryTaken.assign(sides.gallery.size(), 0);
  s.set.clear();
  for (const auto& o : s.options) {
    if (s.probeTaken[o.probe] || s.galleryTaken[o.gallery]) continue;
    s.probeTaken[o.probe] = s.galleryTaken[o.gallery] = 1;
    s.set.push_back(PointPairing{o.probe, o.gallery});
  }
}

// The minutiae of either list inside the area both impressions cover (the probe's outline carried by the map,
// met with the gallery's), in whichever list has more of them.
int MinutiaeInOverlap(const Sides& sides, ConsolidationScratch& s) {
  const SmoothMap map(sides, s);
  s.carried.clear();
  for (size_t p = 0; p < sides.probe.size(); ++p) s.carried.push_back(map.Carry(p, -1));
  s.gallery.clear();
  for (const MatcherPoint& g : sides.gallery) s.gallery.push_back(PlaneOf(g));
  const std::vector<PlanePoint> probeOutline = ConvexOutline(s.carried), galleryOutline = ConvexOutline(s.gallery);
  int probeInside = 0, galleryInside = 0;
  for (const PlanePoint& q : s.carried) probeInside += InsideConvexOutline(galleryOutline, q);
  for (const PlanePoint& g : s.gallery) galleryInside += InsideConvexOutline(probeOutline, g);
  return std::max(probeInside, galleryInside);
}

}  // namespace

void ProbeKernel::Use(std::span<const MatcherPoint> probe) {
  const bool same = probe.size() == points_.size() &&
                    std::equal(probe.begin(), probe.end(), points_.begin(), [](const MatcherPoint& a, const MatcherPoint& b) {
                      return a.x == b.x && a.y == b.y;
                    });
  if (same) return;
  points_.assign(probe.begin(), probe.end());
  weights_.assign(probe.size() * probe.size(), -1.0);
}

double ProbeKernel::Gaussian(double d2) { return std::exp(-d2 / kTwoSigma2); }

int ConsolidatedScore(std::span<const MatcherPoint> probe, std::span<const MatcherPoint> gallery,
                      std::span<const PointPairing> seed, ConsolidationScratch& s, std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  if (static_cast<int>(seed.size()) < kConsolidateMinSeed) return 0;
  const Sides sides{probe, gallery};
  s.kernel.Use(probe);
  s.set.assign(seed.begin(), seed.end());
  for (int round = 0; round < kConsolidateRounds; ++round) {
    Repair(sides, s);
    if (static_cast<int>(s.set.size()) < kConsolidateMinSeed) return 0;
  }
  // Chance sets pair up to about the chance share of the overlap's minutiae: only what lies beyond it counts.
  const double share = std::min(1.0, static_cast<double>(s.set.size()) / std::max(MinutiaeInOverlap(sides, s), 1));
  const double chance = kConsolidateChanceSharePercent / 100.0;
  const double score = kConsolidatePairScore * static_cast<double>(s.set.size()) * std::max(share - chance, 0.0) / (1 - chance);
  if (pairings) pairings->assign(s.set.begin(), s.set.end());
  return static_cast<int>(score <= kConsolidateScoreKnee ? score : kConsolidateScoreKnee + (score - kConsolidateScoreKnee) / 2);
}

}  // namespace sarn::nbis::bozorth
