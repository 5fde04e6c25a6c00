// Least-squares placements of corresponding points: a similarity, and an affine map drawn towards it.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

#include "bozorth/angles.h"
#include "bozorth/outline.h"

namespace sarn::nbis::bozorth {

// gallery = m * probe + t.
struct AffinePlacement {
  double m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
  PlanePoint Apply(const PlanePoint& p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
  // Degrees 0..359 the map turns directions by.
  int Turn() const { return WrapDegrees360(std::lround(std::atan2(m10 - m01, m00 + m11) * kDegreesPerRadian)); }
};

// The centres of both sides' points and their second moments about them.
struct PairMoments {
  PlanePoint probeCentre, galleryCentre;
  double sxx = 0, sxy = 0, syy = 0, gxpx = 0, gxpy = 0, gypx = 0, gypy = 0;
  double Spread() const { return sxx + syy; }
};

// `pointsOf(i)` gives the probe and gallery points of correspondence i (as a pair), for i below `count` (> 0).
template <class PointsOf>
PairMoments MomentsOf(size_t count, PointsOf pointsOf) {
  const double n = static_cast<double>(count);
  PairMoments m;
  for (size_t i = 0; i < count; ++i) {
    const auto [p, g] = pointsOf(i);
    m.probeCentre.x += p.x / n, m.probeCentre.y += p.y / n, m.galleryCentre.x += g.x / n, m.galleryCentre.y += g.y / n;
  }
  for (size_t i = 0; i < count; ++i) {
    const auto [p, g] = pointsOf(i);
    const double px = p.x - m.probeCentre.x, py = p.y - m.probeCentre.y;
    const double gx = g.x - m.galleryCentre.x, gy = g.y - m.galleryCentre.y;
    m.sxx += px * px, m.sxy += px * py, m.syy += py * py;
    m.gxpx += gx * px, m.gxpy += gx * py, m.gypx += gy * px, m.gypy += gy * py;
  }
  return m;
}

// The least-squares similarity (a, -b; b, a) of the moments, over a spread of at least one.
struct Similarity {
  double a = 1, b = 0;
};
inline Similarity SimilarityOf(const PairMoments& m) {
  const double spread = m.Spread() > 1.0 ? m.Spread() : 1.0;
  return {(m.gxpx + m.gypy) / spread, (m.gypx - m.gxpy) / spread};
}

// The affine map's normal equations with a ridge towards the similarity, as if correspondences `ridgePx` from
// the centre held it.
inline AffinePlacement RidgeAffine(const PairMoments& m, const Similarity& s, int ridgePx) {
  const double ridge = double(ridgePx) * ridgePx;
  const double r00 = m.sxx + ridge, r01 = m.sxy, r11 = m.syy + ridge;
  const double det = r00 * r11 - r01 * r01;
  const double t00 = m.gxpx + ridge * s.a, t01 = m.gxpy - ridge * s.b;
  const double t10 = m.gypx + ridge * s.b, t11 = m.gypy + ridge * s.a;
  AffinePlacement f;
  f.m00 = (t00 * r11 - t01 * r01) / det, f.m01 = (t01 * r00 - t00 * r01) / det;
  f.m10 = (t10 * r11 - t11 * r01) / det, f.m11 = (t11 * r00 - t10 * r01) / det;
  f.tx = m.galleryCentre.x - (f.m00 * m.probeCentre.x + f.m01 * m.probeCentre.y);
  f.ty = m.galleryCentre.y - (f.m10 * m.probeCentre.x + f.m11 * m.probeCentre.y);
  return f;
}

}  // namespace sarn::nbis::bozorth
