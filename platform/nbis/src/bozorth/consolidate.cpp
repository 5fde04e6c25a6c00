#include "bozorth/consolidate.h"

#include <algorithm>
#include <cmath>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {
namespace {


double Distance2(const PlanePoint& a, const PlanePoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// gallery = m * probe + t.
struct Affine {
  double m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
  PlanePoint Apply(const PlanePoint& p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
  int Turn() const { return WrapDegrees360(std::lround(std::atan2(m10 - m01, m00 + m11) * kDegreesPerRadian)); }
};

struct Sides {
  std::span<const MatcherPoint> probe;
  std::span<const MatcherPoint> gallery;
};

// The least-squares affine placement of the set, drawn towards its best similarity so that a set lying near one
// line still gives a sound map.
Affine FitAffine(std::span<const PointPairing> set, const Sides& sides) {
  const double n = static_cast<double>(set.size());
  PlanePoint p0, g0;
  for (const PointPairing& c : set) {
    const PlanePoint p = PlaneOf(sides.probe[c.probe]), g = PlaneOf(sides.gallery[c.gallery]);
    p0.x += p.x / n, p0.y += p.y / n, g0.x += g.x / n, g0.y += g.y / n;
  }
  double sxx = 0, sxy = 0, syy = 0, gxpx = 0, gxpy = 0, gypx = 0, gypy = 0;
  for (const PointPairing& c : set) {
    const PlanePoint p = PlaneOf(sides.probe[c.probe]), g = PlaneOf(sides.gallery[c.gallery]);
    const double px = p.x - p0.x, py = p.y - p0.y, gx = g.x - g0.x, gy = g.y - g0.y;
    sxx += px * px, sxy += px * py, syy += py * py;
    gxpx += gx * px, gxpy += gx * py, gypx += gy * px, gypy += gy * py;
  }
  const double spread = std::max(sxx + syy, 1.0);
  const double a = (gxpx + gypy) / spread, b = (gypx - gxpy) / spread;
  const double ridge = double(kConsolidateRidgePx) * kConsolidateRidgePx;
  const double r00 = sxx + ridge, r01 = sxy, r11 = syy + ridge, det = r00 * r11 - r01 * r01;
  const double t00 = gxpx + ridge * a, t01 = gxpy - ridge * b, t10 = gypx + ridge * b, t11 = gypy + ridge * a;
  Affine f;
  f.m00 = (t00 * r11 - t01 * r01) / det, f.m01 = (t01 * r00 - t00 * r01) / det;
  f.m10 = (t10 * r11 - t11 * r01) / det, f.m11 = (t11 * r00 - t10 * r01) / det;
  f.tx = g0.x - (f.m00 * p0.x + f.m01 * p0.y), f.ty = g0.y - (f.m10 * p0.x + f.m11 * p0.y);
  return f;
}

// The affine placement bent by the residuals of the set's correspondences, each spread to its surroundings by a
// Gaussian kernel and drawn towards no bend where few correspondences are near.
class SmoothMap {
 public:
  SmoothMap(std::span<const PointPairing> set, const Sides& sides) : set_(set), sides_(sides), affine_(FitAffine(set, sides)) {}

  int Turn() const { return affine_.Turn(); }

  // Where the map carries a probe point, leaving out the set's correspondence `skip` (-1: none), and the
  // distance to the nearest correspondence it rests on.
  PlanePoint Carry(const PlanePoint& p, int skip, double* nearest = nullptr) const {
    constexpr double kTwoSigma2 = 2.0 * kConsolidateKernelPx * kConsolidateKernelPx;
    PlanePoint q = affine_.Apply(p);
    double rx = 0, ry = 0, total = kConsolidatePriorWeightPercent / 100.0, least = 1e18;
    for (size_t i = 0; i < set_.size(); ++i) {
      if (static_cast<int>(i) == skip) continue;
      const PlanePoint a = PlaneOf(sides_.probe[set_[i].probe]), g = PlaneOf(sides_.gallery[set_[i].gallery]);
      const double d2 = Distance2(p, a);
      least = std::min(least, d2);
      const double w = std::exp(-d2 / kTwoSigma2);
      const PlanePoint placed = affine_.Apply(a);
      rx += w * (g.x - placed.x), ry += w * (g.y - placed.y), total += w;
    }
    if (nearest) *nearest = std::sqrt(least);
    return PlanePoint{q.x + rx / total, q.y + ry / total};
  }

 private:
  std::span<const PointPairing> set_;
  Sides sides_;
  Affine affine_;
};

// Every probe minutia paired, one to one and closest first, with a gallery minutia it is carried near and whose
// direction turns as the map does.
void Repair(const Sides& sides, ConsolidationScratch& s) {
  const SmoothMap map(s.set, sides);
  const int turn = map.Turn();
  std::vector<int> inSet(sides.probe.size(), -1);
  for (size_t i = 0; i < s.set.size(); ++i) inSet[s.set[i].probe] = static_cast<int>(i);
  s.options.clear();
  for (size_t p = 0; p < sides.probe.size(); ++p) {
    double nearest = 0;
    const PlanePoint q = map.Carry(PlaneOf(sides.probe[p]), inSet[p], &nearest);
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
  std::vector<uint8_t> probeTaken(sides.probe.size(), 0), galleryTaken(sides.gallery.size(), 0);
  s.set.clear();
  for (const auto& o : s.options) {
    if (probeTaken[o.probe] || galleryTaken[o.gallery]) continue;
    probeTaken[o.probe] = galleryTaken[o.gallery] = 1;
    s.set.push_back(PointPairing{o.probe, o.gallery});
  }
}

// The minutiae of either list inside the area both impressions cover (the probe's outline carried by the map,
// met with the gallery's), in whichever list has more of them.
int MinutiaeInOverlap(const Sides& sides, ConsolidationScratch& s) {
  const SmoothMap map(s.set, sides);
  s.carried.clear();
  for (const MatcherPoint& p : sides.probe) s.carried.push_back(map.Carry(PlaneOf(p), -1));
  std::vector<PlanePoint> gallery;
  for (const MatcherPoint& g : sides.gallery) gallery.push_back(PlaneOf(g));
  const std::vector<PlanePoint> probeOutline = ConvexOutline(s.carried), galleryOutline = ConvexOutline(gallery);
  int probeInside = 0, galleryInside = 0;
  for (const PlanePoint& q : s.carried) probeInside += InsideConvexOutline(galleryOutline, q);
  for (const PlanePoint& g : gallery) galleryInside += InsideConvexOutline(probeOutline, g);
  return std::max(probeInside, galleryInside);
}

}  // namespace

int ConsolidatedScore(std::span<const MatcherPoint> probe, std::span<const MatcherPoint> gallery,
                      std::span<const PointPairing> seed, ConsolidationScratch& s, std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  if (static_cast<int>(seed.size()) < kConsolidateMinSeed) return 0;
  const Sides sides{probe, gallery};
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
