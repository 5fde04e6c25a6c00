#include "bozorth/cluster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {
namespace {

constexpr int kPoints = kMaxListPoints;

uint16_t Key(int probe, int gallery) { return static_cast<uint16_t>(probe * kPoints + gallery); }

// Link counts per rotation summed over the rotation window, for every centre 0..359.
std::array<int, 360> RotationSupport(std::span<const PairLink> links) {
  std::array<int, 360> histogram{};
  for (const PairLink& link : links) ++histogram[link.rotation];
  std::array<int, 360> support{};
  int sum = 0;
  for (int d = -kRotationWindowDeg; d <= kRotationWindowDeg; ++d) sum += histogram[WrapDegrees360(d)];
  for (int centre = 0; centre < 360; ++centre) {
    support[centre] = sum;
    sum -= histogram[WrapDegrees360(centre - kRotationWindowDeg)];
    sum += histogram[WrapDegrees360(centre + kRotationWindowDeg + 1)];
  }
  return support;
}

// The best-supported rotations, each at least two windows from the others.
std::vector<int> RotationPeaks(std::span<const PairLink> links) {
  std::array<int, 360> support = RotationSupport(links);
  std::vector<int> peaks;
  for (int k = 0; k < kRotationCandidates; ++k) {
    int best = -1;
    for (int centre = 0; centre < 360; ++centre)
      if (support[centre] > 0 && (best < 0 || support[centre] > support[best])) best = centre;
    if (best < 0) break;
    peaks.push_back(best);
    for (int d = -2 * kRotationWindowDeg; d <= 2 * kRotationWindowDeg; ++d) support[WrapDegrees360(best + d)] = 0;
  }
  return peaks;
}

struct Correspondence {
  std::array<int16_t, kPoints> galleryOf;
  std::array<bool, kPoints> galleryUsed;
};

// One-to-one correspondences chosen greedily by the number of links that vote for them.
void ChooseCorrespondences(ClusterScratch& s, Correspondence& c) {
  c.galleryOf.fill(-1);
  c.galleryUsed.fill(false);
  std::sort(s.touched.begin(), s.touched.end(), [&](uint16_t a, uint16_t b) {
    return s.votes[a] != s.votes[b] ? s.votes[a] > s.votes[b] : a < b;
  });
  for (uint16_t key : s.touched) {
    int probe = key / kPoints, gallery = key % kPoints;
    if (c.galleryOf[probe] >= 0 || c.galleryUsed[gallery]) continue;
    c.galleryOf[probe] = static_cast<int16_t>(gallery);
    c.galleryUsed[gallery] = true;
  }
}

struct Geometry {
  std::span<const MatcherPoint> probe;
  std::span<const MatcherPoint> gallery;
};

// Circular mean, in radians, of the rotations of the links both of whose correspondences were chosen.
double MeanRotation(std::span<const PairLink* const> links, const Correspondence& c) {
  double sx = 0, sy = 0;
  for (const PairLink* l : links) {
    if (c.galleryOf[l->probeFirst] != l->galleryFirst || c.galleryOf[l->probeSecond] != l->gallerySecond) continue;
    sx += std::cos(l->rotation * kRadiansPerDegree);
    sy += std::sin(l->rotation * kRadiansPerDegree);
  }
  return std::atan2(sy, sx);
}

// Drops the correspondences that disagree with the placement (rotation, then shift) most of them share.
void KeepAgreeingPlacement(std::span<const PairLink* const> links, const Geometry& g, const ClusterScratch& s,
                           Correspondence& c) {
  const double rotation = MeanRotation(links, c), cs = std::cos(rotation), sn = std::sin(rotation);
  struct Shift {
    int probe;
    double x, y;
    uint32_t weight;
    double px, py;  // the probe point
  };
  std::vector<Shift> shifts;
  for (int p = 0; p < kPoints; ++p) {
    if (c.galleryOf[p] < 0) continue;
    const MatcherPoint& a = g.probe[p];
    const MatcherPoint& b = g.gallery[c.galleryOf[p]];
    double rx = cs * double(a.x) - sn * double(a.y), ry = sn * double(a.x) + cs * double(a.y);
    shifts.push_back(
        Shift{p, double(b.x) - rx, double(b.y) - ry, s.votes[Key(p, c.galleryOf[p])], double(a.x), double(a.y)});
  }
  auto near = [&](const Shift& anchor, const Shift& v) {
    const double ax = v.px - anchor.px, ay = v.py - anchor.py;
    const double reach = kPlacementTolerancePx + kPlacementGrowthPercent / 100.0 * std::sqrt(ax * ax + ay * ay);
    return (anchor.x - v.x) * (anchor.x - v.x) + (anchor.y - v.y) * (anchor.y - v.y) <= reach * reach;
  };
  size_t best = 0;
  uint64_t bestSupport = 0;
  for (size_t i = 0; i < shifts.size(); ++i) {
    uint64_t support = 0;
    for (const Shift& other : shifts)
      if (near(shifts[i], other)) support += other.weight;
    if (support > bestSupport) bestSupport = support, best = i;
  }
  const int turn = WrapDegrees360(std::lround(rotation * kDegreesPerRadian));
  auto turnedAlike = [&](int p) {
    return AngleDistance(g.gallery[c.galleryOf[p]].theta - g.probe[p].theta, turn) <= kDirectionToleranceDeg;
  };
  for (const Shift& shift : shifts)
    if (!near(shifts[best], shift) || !turnedAlike(shift.probe)) {
      c.galleryUsed[c.galleryOf[shift.probe]] = false;
      c.galleryOf[shift.probe] = -1;
    }
}

// Drops, until none is left, the correspondences that take part in too few of the kept links.
void KeepWellLinked(std::span<const PairLink* const> links, Correspondence& c) {
  auto kept = [&](const PairLink* l) {
    return c.galleryOf[l->probeFirst] == l->galleryFirst && c.galleryOf[l->probeSecond] == l->gallerySecond;
  };
  for (bool dropped = true; dropped;) {
    std::array<int, kPoints> degree{}, tight{};
    for (const PairLink* l : links)
      if (kept(l)) {
        ++degree[l->probeFirst], ++degree[l->probeSecond];
        if (l->tight) ++tight[l->probeFirst], ++tight[l->probeSecond];
      }
    dropped = false;
    for (int p = 0; p < kPoints; ++p)
      if (c.galleryOf[p] >= 0 && (degree[p] < kMinLinksPerCorrespondence || tight[p] < kMinTightLinksPerCorrespondence)) {
        c.galleryUsed[c.galleryOf[p]] = false;
        c.galleryOf[p] = -1;
        dropped = true;
      }
  }
}

int Root(std::array<int16_t, kPoints>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

struct Component {
  int links = 0;
  int root = -1;
};

// The largest connected component among the links both of whose correspondences were chosen.
Component LargestComponent(std::span<const PairLink* const> links, const Correspondence& c,
                           std::array<int16_t, kPoints>& parent) {
  std::iota(parent.begin(), parent.end(), int16_t{0});
  auto kept = [&](const PairLink* l) {
    return c.galleryOf[l->probeFirst] == l->galleryFirst && c.galleryOf[l->probeSecond] == l->gallerySecond;
  };
  for (const PairLink* l : links)
    if (kept(l)) parent[Root(parent, l->probeFirst)] = static_cast<int16_t>(Root(parent, l->probeSecond));
  std::array<int, kPoints> count{};
  Component best;
  for (const PairLink* l : links) {
    if (!kept(l)) continue;
    int root = Root(parent, l->probeFirst);
    if (++count[root] > best.links) best = Component{count[root], root};
  }
  return best;
}

bool WithinPairDistance(const MatcherPoint& a, const MatcherPoint& b) {
  const int64_t limit = kMaxPairDistancePx;
  int64_t dx = a.x - b.x, dy = a.y - b.y;
  return dx <= limit && dx >= -limit && dy <= limit && dy >= -limit && dx * dx + dy * dy <= limit * limit;
}

// The component's links less a share of the pairs of its correspondences that could have linked and did not:
// chance clusters are sparse, true ones dense.
std::vector<int> ComponentMembers(const Component& component, const Correspondence& c,
                                  std::array<int16_t, kPoints>& parent) {
  std::vector<int> members;
  for (int p = 0; p < kPoints; ++p)
    if (c.galleryOf[p] >= 0 && Root(parent, p) == component.root) members.push_back(p);
  return members;
}

int ComponentScore(const Component& component, const Correspondence& c, std::array<int16_t, kPoints>& parent,
                   const Geometry& g) {
  if (component.links == 0) return 0;
  const std::vector<int> members = ComponentMembers(component, c, parent);
  int possible = 0;
  for (size_t i = 0; i < members.size(); ++i)
    for (size_t j = i + 1; j < members.size(); ++j) {
      int p = members[i], q = members[j];
      if (WithinPairDistance(g.probe[p], g.probe[q]) &&
          WithinPairDistance(g.gallery[c.galleryOf[p]], g.gallery[c.galleryOf[q]]))
        ++possible;
    }
  int missed = std::max(possible - component.links - possible * kFreeMissedLinkPercent / 100, 0);
  return std::max(component.links - missed * kMissedLinkPenaltyPercent / 100, 0);
}

int ScoreAtRotation(std::span<const PairLink> links, int centre, const Geometry& geometry, ClusterScratch& s,
                    std::vector<PointPairing>* pairings, std::vector<PointPairing>* placed) {
  s.selected.clear();
  s.touched.clear();
  for (const PairLink& link : links) {
    if (AngleDistance(link.rotation, centre) > kRotationWindowDeg) continue;
    s.selected.push_back(&link);
    for (uint16_t key : {Key(link.probeFirst, link.galleryFirst), Key(link.probeSecond, link.gallerySecond)})
      if (s.votes[key]++ == 0) s.touched.push_back(key);
  }
  Correspondence correspondence;
  ChooseCorrespondences(s, correspondence);
  KeepAgreeingPlacement(s.selected, geometry, s, correspondence);
  if (placed) {
    placed->clear();
    for (int p = 0; p < kPoints; ++p)
      if (correspondence.galleryOf[p] >= 0) placed->push_back(PointPairing{p, correspondence.galleryOf[p]});
  }
  KeepWellLinked(s.selected, correspondence);
  for (uint16_t key : s.touched) s.votes[key] = 0;
  std::array<int16_t, kPoints> parent;
  Component component = LargestComponent(s.selected, correspondence, parent);
  const int score = ComponentScore(component, correspondence, parent, geometry);
  if (pairings) {
    pairings->clear();
    if (component.links > 0)
      for (int p : ComponentMembers(component, correspondence, parent))
        pairings->push_back(PointPairing{p, correspondence.galleryOf[p]});
  }
  return score;
}

}  // namespace

int ScoreLinks(std::span<const PairLink> links, std::span<const MatcherPoint> probe,
               std::span<const MatcherPoint> gallery, ClusterScratch& scratch, std::vector<PointPairing>* pairings,
               std::vector<PointPairing>* placed) {
  if (pairings) pairings->clear();
  if (placed) placed->clear();
  if (links.empty()) return 0;
  scratch.votes.resize(kPoints * kPoints);
  const Geometry geometry{probe, gallery};
  int best = 0;
  std::vector<PointPairing> candidate, candidatePlaced;
  for (int centre : RotationPeaks(links)) {
    const int score = ScoreAtRotation(links, centre, geometry, scratch, pairings ? &candidate : nullptr,
                                      placed ? &candidatePlaced : nullptr);
    if (score > best) {
      best = score;
      if (pairings) pairings->swap(candidate);
    }
    if (placed && candidatePlaced.size() > placed->size()) placed->swap(candidatePlaced);
  }
  return best;
}

}  // namespace sarn::nbis::bozorth
