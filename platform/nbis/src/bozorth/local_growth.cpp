#include "bozorth/local_growth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bozorth/angles.h"
#include "bozorth/outline.h"
#include "bozorth/placement_fit.h"

namespace sarn::nbis::bozorth {
namespace {

// Up to `perProbe` gallery minutiae per probe minutia, then all by similarity, best first.
void CollectCandidates(const CodedPoints& probe, const CodedPoints& gallery, int perProbe,
                       std::vector<Candidate>& out) {
  out.clear();
  for (size_t p = 0; p < probe.codes.size(); ++p) {
    std::array<Candidate, kShortListCandidatesPerProbe> best{};
    int kept = 0;
    const LocalCode& code = probe.codes[p];
    if (code.bits < kMinCodeBits) continue;
    for (size_t g = 0; g < gallery.codes.size(); ++g) {
      const LocalCode& other = gallery.codes[g];
      if (other.bits < kMinCodeBits) continue;
      // 2000 shared / (bits + bits) at least the least similarity, without dividing.
      const int shared = SharedBits(code, other);
      if (2000 * shared < kMinCandidateSimilarity * (code.bits + other.bits)) continue;
      const int similarity = 2000 * shared / (code.bits + other.bits);
      if (kept == perProbe && similarity <= best[kept - 1].similarity) continue;
      int at = kept < perProbe ? kept++ : kept - 1;
      while (at > 0 && best[at - 1].similarity < similarity) best[at] = best[at - 1], --at;
      best[at] = Candidate{static_cast<uint8_t>(p), static_cast<uint8_t>(g), static_cast<int16_t>(similarity)};
    }
    out.insert(out.end(), best.begin(), best.begin() + kept);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Candidate& a, const Candidate& b) { return a.similarity > b.similarity; });
}

struct Sides {
  std::span<const MatcherPoint> probe;
  std::span<const MatcherPoint> gallery;
  const MatcherPoint& ProbeOf(const Candidate& c) const { return probe[c.probe]; }
  const MatcherPoint& GalleryOf(const Candidate& c) const { return gallery[c.gallery]; }
};

// How the set carries probe offsets into the gallery: gallery offset = m * probe offset.
struct Placement {
  double m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  int turn = 0;  // degrees 0..359 the placement turns directions by
};

// The least-squares placement of the accepted correspondences: a similarity of bounded scale drawn towards an
// affine map as the set spreads; a single correspondence turns by its minutiae's directions.
Placement FitPlacement(const GrowthScratch& s, const Sides& sides) {
  const PairMoments m = MomentsOf(s.accepted.size(), [&](size_t i) {
    const Candidate& c = s.candidates[s.accepted[i]];
    return std::pair{PlaneOf(sides.ProbeOf(c)), PlaneOf(sides.GalleryOf(c))};
  });
  Similarity similarity;
  if (m.Spread() > 1.0) {
    similarity = SimilarityOf(m);
    const double scale = std::hypot(similarity.a, similarity.b);
    const double bounded = std::clamp(scale, 100.0 / kGrowthMaxScalePercent, kGrowthMaxScalePercent / 100.0);
    if (scale > 0) similarity.a *= bounded / scale, similarity.b *= bounded / scale;
  } else {
    const Candidate& seed = s.candidates[s.accepted.front()];
    const double turn = (sides.GalleryOf(seed).theta - sides.ProbeOf(seed).theta) / kDegreesPerRadian;
    similarity = {std::cos(turn), std::sin(turn)};
  }
  const AffinePlacement affine = RidgeAffine(m, similarity, kGrowthRidgePx);
  Placement f;
  f.m00 = affine.m00, f.m01 = affine.m01, f.m10 = affine.m10, f.m11 = affine.m11;
  f.turn = affine.Turn();
  return f;
}

using Anchors = std::array<Anchor, kGrowthAnchors>;

// Puts an anchor among the nearest, nearest first, if it is one of them.
void Insert(Anchors& anchors, const Anchor& anchor) {
  int at = kGrowthAnchors - 1;
  if (anchors[at].accepted >= 0 && anchors[at].d2 <= anchor.d2) return;
  while (at > 0 && (anchors[at - 1].accepted < 0 || anchors[at - 1].d2 > anchor.d2)) {
    anchors[at] = anchors[at - 1];
    --at;
  }
  anchors[at] = anchor;
}

// How far a correspondence lies from where its anchors carry it, as a share of what distortion allows at the
// nearest anchor's distance (1 = at the limit); negative when it may not join.
double Misplacement(const Candidate& c, const Anchors& anchors, const Placement& f, const GrowthScratch& s,
                    const Sides& sides) {
  const MatcherPoint &p = sides.ProbeOf(c), &g = sides.GalleryOf(c);
  if (anchors[0].accepted < 0 || anchors[0].d2 > double(kGrowthReachPx) * kGrowthReachPx) return -1;
  if (AngleDistance(g.theta - p.theta, f.turn) > kGrowthDirectionToleranceDeg) return -1;
  constexpr double kSoft2 = double(kGrowthAnchorSoftPx) * kGrowthAnchorSoftPx;
  double x = 0, y = 0, total = 0;
  for (const Anchor& anchor : anchors) {
    if (anchor.accepted < 0) break;
    const Candidate& a = s.candidates[s.accepted[anchor.accepted]];
    const MatcherPoint &q = sides.ProbeOf(a), &h = sides.GalleryOf(a);
    const double dx = static_cast<double>(p.x - q.x), dy = static_cast<double>(p.y - q.y);
    const double w = 1.0 / (anchor.d2 + kSoft2);
    x += w * (static_cast<double>(h.x) + f.m00 * dx + f.m01 * dy);
    y += w * (static_cast<double>(h.y) + f.m10 * dx + f.m11 * dy);
    total += w;
  }
  const double off = std::hypot(x / total - static_cast<double>(g.x), y / total - static_cast<double>(g.y));
  const double m = static_cast<double>(s.accepted.size());
  const double growth = (kGrowthTolerancePercent + kGrowthSeedTolerancePercent / (m * m)) / 100.0;
  const double allowed = kGrowthMinTolerancePx + growth * std::sqrt(anchors[0].d2);
  return off <= allowed ? off / allowed : -1;
}

double Distance2(const MatcherPoint& a, const MatcherPoint& b) {
  const double dx = static_cast<double>(a.x - b.x), dy = static_cast<double>(a.y - b.y);
  return dx * dx + dy * dy;
}

// Takes a candidate into the set: closes those that share a minutia with it, makes it an anchor of the others.
void Accept(int index, const Sides& sides, GrowthScratch& s) {
  const Candidate& a = s.candidates[index];
  const int slot = static_cast<int>(s.accepted.size());
  s.accepted.push_back(index);
  s.open[index] = 0;
  for (size_t c = 0; c < s.candidates.size(); ++c) {
    if (!s.open[c]) continue;
    const Candidate& other = s.candidates[c];
    if (other.probe == a.probe || other.gallery == a.gallery)
      s.open[c] = 0;
    else
      Insert(s.anchors[c], Anchor{Distance2(sides.ProbeOf(other), sides.ProbeOf(a)), slot});
  }
}

// Joins, one at a time, the open candidate the set places best, refitting the placement after each.
void Grow(int seed, const Sides& sides, GrowthScratch& s) {
  s.open.assign(s.candidates.size(), 1);
  s.anchors.assign(s.candidates.size(), Anchors{});
  s.accepted.clear();
  Accept(seed, sides, s);
  for (;;) {
    const Placement f = FitPlacement(s, sides);
    int best = -1;
    double bestOff = 0;
    for (size_t c = 0; c < s.candidates.size(); ++c) {
      if (!s.open[c]) continue;
      const double off = Misplacement(s.candidates[c], s.anchors[c], f, s, sides);
      if (off >= 0 && (best < 0 || off < bestOff)) best = static_cast<int>(c), bestOff = off;
    }
    if (best < 0) return;
    Accept(best, sides, s);
  }
}

bool WithinPairDistance(const MatcherPoint& a, const MatcherPoint& b) {
  const int64_t limit = kMaxPairDistancePx;
  const int64_t dx = a.x - b.x, dy = a.y - b.y;
  return dx <= limit && dx >= -limit && dy <= limit && dy >= -limit && dx * dx + dy * dy <= limit * limit;
}

// The set's near pairs, each weighted by the mean of its two correspondences' fit: how well each sits where the
// rest of the set carries it (1 - share squared) times how alike the two neighbourhoods are.
double PairWeight(const GrowthScratch& s, const Sides& sides) {
  const Placement f = FitPlacement(s, sides);
  std::vector<double> fit(s.accepted.size());
  for (size_t i = 0; i < s.accepted.size(); ++i) {
    const Candidate& c = s.candidates[s.accepted[i]];
    Anchors anchors{};
    for (size_t j = 0; j < s.accepted.size(); ++j)
      if (j != i)
        Insert(anchors, Anchor{Distance2(sides.ProbeOf(c), sides.ProbeOf(s.candidates[s.accepted[j]])), int(j)});
    const double off = Misplacement(c, anchors, f, s, sides);
    const double placed = off < 0 ? 0 : 1 - off * off;
    const double fitFloor = kGrowthFitFloorPercent / 100.0, likeFloor = kGrowthLikenessFloorPercent / 100.0;
    fit[i] = (fitFloor + (1 - fitFloor) * placed) * (likeFloor + (1 - likeFloor) * c.similarity / 1000.0);
  }
  double weight = 0;
  for (size_t i = 0; i < s.accepted.size(); ++i)
    for (size_t j = i + 1; j < s.accepted.size(); ++j) {
      const Candidate &a = s.candidates[s.accepted[i]], &b = s.candidates[s.accepted[j]];
      if (WithinPairDistance(sides.ProbeOf(a), sides.ProbeOf(b)) &&
          WithinPairDistance(sides.GalleryOf(a), sides.GalleryOf(b)))
        weight += (fit[i] + fit[j]) / 2;
    }
  return weight;
}

// The points of a list inside the convex hull of the chosen ones (its border included); when the chosen ones are
// fewer than three or lie on one line, just their number.
int InsideOutline(std::span<const MatcherPoint> points, std::span<const int> chosen) {
  std::vector<PlanePoint> corners;
  corners.reserve(chosen.size());
  for (int c : chosen) corners.push_back(PlaneOf(points[c]));
  const std::vector<PlanePoint> outline = ConvexOutline(std::move(corners));
  if (outline.empty()) return static_cast<int>(chosen.size());
  int inside = 0;
  for (const MatcherPoint& p : points) inside += InsideConvexOutline(outline, PlaneOf(p));
  return inside;
}

// The share of the minutiae inside the set's outline, in whichever list has more of them, that the set pairs.
double PairedShare(GrowthScratch& s, const Sides& sides) {
  std::vector<int> probe, gallery;
  for (int c : s.accepted) probe.push_back(s.candidates[c].probe), gallery.push_back(s.candidates[c].gallery);
  const int inside = std::max(InsideOutline(sides.probe, probe), InsideOutline(sides.gallery, gallery));
  return std::min(1.0, static_cast<double>(s.accepted.size()) / std::max(inside, 1));
}

// How much rarer by chance a set is from lists this short than from lists of the reference length.
double ListBoost(const Sides& sides) {
  const double mean = std::sqrt(static_cast<double>(sides.probe.size()) * static_cast<double>(sides.gallery.size()));
  if (mean >= kGrowthListReference) return 1.0;
  return std::min(kGrowthListReference / std::max(mean, 1.0), kGrowthListBoostMaxPercent / 100.0);
}

int SetScore(GrowthScratch& s, const Sides& sides) {
  if (static_cast<int>(s.accepted.size()) < kGrowthMinCorrespondences) return 0;
  const double share = PairedShare(s, sides);
  const double score = PairWeight(s, sides) * share * share * ListBoost(sides) * kGrowthScorePercent / 100.0;
  // Beyond the knee the score grows at half the rate: sets that large are certain either way.
  return static_cast<int>(score <= kGrowthScoreKnee ? score : kGrowthScoreKnee + (score - kGrowthScoreKnee) / 2);
}

}  // namespace

int GrowthScore(const CodedPoints& probe, const CodedPoints& gallery, GrowthScratch& s,
                std::vector<PointPairing>* pairings) {
  if (pairings) pairings->clear();
  const int perProbe = ShortLists(probe.points.size(), gallery.points.size()) ? kShortListCandidatesPerProbe
                                                                              : kCandidatesPerProbe;
  CollectCandidates(probe, gallery, perProbe, s.candidates);
  const Sides sides{probe.points, gallery.points};
  s.seeded.assign(s.candidates.size(), 0);
  s.best.clear();
  int bestScore = 0;
  for (size_t seed = 0, seeds = 0; seed < s.candidates.size() && seeds < kGrowthSeeds; ++seed) {
    if (s.seeded[seed]) continue;
    ++seeds;
    Grow(static_cast<int>(seed), sides, s);
    for (int c : s.accepted) s.seeded[c] = 1;
    const int score = SetScore(s, sides);
    if (score > bestScore) bestScore = score, s.best = s.accepted;
  }
  if (pairings && bestScore > 0)
    for (int c : s.best) pairings->push_back(PointPairing{s.candidates[c].probe, s.candidates[c].gallery});
  return bestScore;
}

}  // namespace sarn::nbis::bozorth
