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
  SmoothMap(const Sides& sides, std::span<const PointPairing> set, PointKernel& kernel,
            std::vector<ConsolidationScratch::Rest>& rests)
      : sides_(sides), kernel_(kernel), rests_(rests), affine_(FitAffine(set, sides)) {
    rests.clear();
    for (const PointPairing& c : set) {
      const PlanePoint a = PlaneOf(sides.probe[c.probe]), g = PlaneOf(sides.gallery[c.gallery]);
      const PlanePoint placed = affine_.Apply(a);
      rests.push_back({static_cast<size_t>(c.probe), a, PlanePoint{g.x - placed.x, g.y - placed.y}});
    }
  }

  int Turn() const { return affine_.Turn(); }

  // Where the map carries probe point p, leaving out the set's correspondence `skip` (-1: none), and the
  // distance to the nearest correspondence it rests on.
  PlanePoint Carry(size_t p, int skip, double* nearest = nullptr) const {
    const PlanePoint at = PlaneOf(sides_.probe[p]);
    PlanePoint q = affine_.Apply(at);
    double rx = 0, ry = 0, total = kConsolidatePriorWeightPercent / 100.0, least = 1e18;
    for (size_t i = 0; i < rests_.size(); ++i) {
      if (static_cast<int>(i) == skip) continue;
      const ConsolidationScratch::Rest& r = rests_[i];
      const double d2 = Distance2(at, r.at);
      least = std::min(least, d2);
      const double w = kernel_.Weight(p, r.probe, d2);
      rx += w * r.residual.x, ry += w * r.residual.y, total += w;
    }
    if (nearest) *nearest = std::sqrt(least);
    return PlanePoint{q.x + rx / total, q.y + ry / total};
  }

 private:
  Sides sides_;
  PointKernel& kernel_;
  const std::vector<ConsolidationScratch::Rest>& rests_;
  AffinePlacement affine_;
};

// One direction of the comparison: its two lists, the set as seen from it, its map's kernel and working storage.
struct Direction {
  Sides sides;
  std::vector<PointPairing>& set;
  ConsolidationScratch::Side& side;
};

// Where each of the direction's first-list points is carried, how far it may land from a partner, and the map's
// turn; the set's own correspondences are left out of the map that carries them.
int CarryAll(const Direction& d) {
  ConsolidationScratch::Side& side = d.side;
  const SmoothMap map(d.sides, d.set, side.kernel, side.rests);
  side.inSet.assign(d.sides.probe.size(), -1);
  for (size_t i = 0; i < d.set.size(); ++i) side.inSet[d.set[i].probe] = static_cast<int>(i);
  side.carried.clear(), side.allowed.clear();
  for (size_t p = 0; p < d.sides.probe.size(); ++p) {
    double nearest = 0;
    side.carried.push_back(map.Carry(p, side.inSet[p], &nearest));
    side.allowed.push_back(kConsolidateRadiusPx + kConsolidateRadiusPercent / 100.0 * nearest);
  }
  return map.Turn();
}

// How far point p of the direction's first list is carried from point g of its second, as a share of what is
// allowed there; above 1 when the pair is not allowed.
double CarriedShare(const Direction& d, size_t p, size_t g) {
  const double dist = std::sqrt(Distance2(d.side.carried[p], PlaneOf(d.sides.gallery[g])));
  return dist / d.side.allowed[p];
}

// Every probe minutia paired, one to one and closest first, with a gallery minutia that the map carries it near
// and that the map the other way carries back near it (their mean share of what is allowed), and whose direction
// turns as the maps do: the same pairs whichever list is the probe.
void Repair(const Direction& forward, const Direction& backward, ConsolidationScratch& s) {
  backward.set.clear();
  for (const PointPairing& c : forward.set) backward.set.push_back(PointPairing{c.gallery, c.probe});
  const int turn = CarryAll(forward), back = CarryAll(backward);
  const Sides& sides = forward.sides;
  s.options.clear();
  for (size_t p = 0; p < sides.probe.size(); ++p) {
    for (size_t g = 0; g < sides.gallery.size(); ++g) {
      const double there = CarriedShare(forward, p, g);
      if (there > 2) continue;  // the mean is above 1 whatever the way back gives
      const double share = (there + CarriedShare(backward, g, p)) / 2;
      if (share > 1) continue;
      const int turned = AngleDistance(sides.gallery[g].theta - sides.probe[p].theta, turn);
      const int turnedBack = AngleDistance(sides.probe[p].theta - sides.gallery[g].theta, back);
      if (turned + turnedBack > 2 * kConsolidateDirectionToleranceDeg) continue;
      s.options.push_back({static_cast<int>(p), static_cast<int>(g), share});
    }
  }
  std::stable_sort(s.options.begin(), s.options.end(), [](const auto& a, const auto& b) { return a.share < b.share; });
  s.probeTaken.assign(sides.probe.size(), 0);
  s.galleryTaken.assign(sides.gallery.size(), 0);
  forward.set.clear();
  for (const auto& o : s.options) {
    if (s.probeTaken[o.probe] || s.galleryTaken[o.gallery]) continue;
    s.probeTaken[o.probe] = s.galleryTaken[o.gallery] = 1;
    forward.set.push_back(PointPairing{o.probe, o.gallery});
  }
}

// The minutiae of either list inside the area both impressions cover (the direction's first outline carried by
// its map, met with the second's), in whichever list has more of them.
int MinutiaeInOverlap(const Direction& d, ConsolidationScratch& s) {
  const SmoothMap map(d.sides, d.set, d.side.kernel, d.side.rests);
  s.carried.clear();
  for (size_t p = 0; p < d.sides.probe.size(); ++p) s.carried.push_back(map.Carry(p, -1));
  s.gallery.clear();
  for (const MatcherPoint& g : d.sides.gallery) s.gallery.push_back(PlaneOf(g));
  const std::vector<PlanePoint> probeOutline = ConvexOutline(s.carried), galleryOutline = ConvexOutline(s.gallery);
  int probeInside = 0, galleryInside = 0;
  for (const PlanePoint& q : s.carried) probeInside += InsideConvexOutline(galleryOutline, q);
  for (const PlanePoint& g : s.gallery) galleryInside += InsideConvexOutline(probeOutline, g);
  return std::max(probeInside, galleryInside);
}

}  // namespace

void PointKernel::Use(std::span<const MatcherPoint> points) {
  const bool same = points.size() == points_.size() &&
                    std::equal(points.begin(), points.end(), points_.begin(), [](const MatcherPoint& a, const MatcherPoint& b) {
                      return a.x == b.x && a.y == b.y;
                    });
  if (same) return;
  points_.assign(points.begin(), points.end());
  weights_.assign(points.size() * points.size(), -1.0);
}

double PointKernel::Gaussian(double d2) { return std::exp(-d2 / kTwoSigma2); }

int ConsolidatedScore(std::span<const MatcherPoint> probe, std::span<const MatcherPoint> gallery,
                      std::span<const PointPairing> seed, ConsolidationScratch& s, std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  if (static_cast<int>(seed.size()) < kConsolidateMinSeed) return 0;
  s.forward.kernel.Use(probe);
  s.backward.kernel.Use(gallery);
  const Direction forward{Sides{probe, gallery}, s.set, s.forward};
  const Direction backward{Sides{gallery, probe}, s.reversed, s.backward};
  s.set.assign(seed.begin(), seed.end());
  for (int round = 0; round < kConsolidateRounds; ++round) {
    Repair(forward, backward, s);
    if (static_cast<int>(s.set.size()) < kConsolidateMinSeed) return 0;
  }
  s.reversed.clear();
  for (const PointPairing& c : s.set) s.reversed.push_back(PointPairing{c.gallery, c.probe});
  // Chance sets pair up to about the chance share of the overlap's minutiae: only what lies beyond it counts. The
  // overlap is the mean of what either map makes of it.
  const double overlap = (MinutiaeInOverlap(forward, s) + MinutiaeInOverlap(backward, s)) / 2.0;
  const double share = std::min(1.0, static_cast<double>(s.set.size()) / std::max(overlap, 1.0));
  const double chance = kConsolidateChanceSharePercent / 100.0;
  const double score = kConsolidatePairScore * static_cast<double>(s.set.size()) * std::max(share - chance, 0.0) / (1 - chance);
  if (pairings) pairings->assign(s.set.begin(), s.set.end());
  return static_cast<int>(score <= kConsolidateScoreKnee ? score : kConsolidateScoreKnee + (score - kConsolidateScoreKnee) / 2);
}

}  // namespace sarn::nbis::bozorth
