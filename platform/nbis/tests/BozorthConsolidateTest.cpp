// The second look at a comparison's correspondences: a few sound ones carried over the whole overlap by a smooth
// map of the skin, and the pairs found scored against the area both impressions cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "XytFixtures.h"
#include "bozorth/bozorth_params.h"
#include "bozorth/consolidate.h"
#include "bozorth/pair_links.h"
#include "bozorth/prepared_probe.h"

namespace sarn::nbis::testing {
namespace {

using bozorth::MatcherPoint;
using bozorth::PointPairing;
constexpr size_t kLeastSeed = bozorth::kConsolidateMinSeed;

std::vector<MatcherPoint> AsMatcherPoints(const std::vector<XytPoint>& points) {
  std::vector<MatcherPoint> out;
  for (const XytPoint& p : points) out.push_back(MatcherPoint{p.x, p.y, (p.theta + 360) % 360});
  return out;
}

// The probe turned by 10 degrees about its centre and shifted, then bent: still near the centre, the outer skin
// pushed up to `edgePixels` sideways, each minutia then off by up to two pixels.
std::vector<MatcherPoint> Distorted(const std::vector<MatcherPoint>& probe, double edgePixels, uint64_t seed) {
  constexpr double kTurn = 10.0 * 3.14159265358979 / 180.0;
  TestRandom random(seed);
  std::vector<MatcherPoint> out;
  for (const MatcherPoint& p : probe) {
    const double ox = static_cast<double>(p.x) - 160, oy = static_cast<double>(p.y) - 240;
    const double r = std::hypot(ox, oy) / 290.0;
    const double x = 200 + std::cos(kTurn) * ox - std::sin(kTurn) * oy + edgePixels * r * r;
    const double y = 230 + std::sin(kTurn) * ox + std::cos(kTurn) * oy + 0.5 * edgePixels * r * r;
    out.push_back(MatcherPoint{std::lround(x) + random.Uniform(-2, 2), std::lround(y) + random.Uniform(-2, 2),
                               (p.theta + 10 + random.Uniform(-8, 8) + 360) % 360});
  }
  return out;
}

// The true correspondences of the probe points nearest the centre.
std::vector<PointPairing> CentralSeed(const std::vector<MatcherPoint>& probe, size_t count) {
  std::vector<std::pair<double, int>> byDistance;
  for (size_t i = 0; i < probe.size(); ++i)
    byDistance.push_back({std::hypot(double(probe[i].x) - 160, double(probe[i].y) - 240), int(i)});
  std::sort(byDistance.begin(), byDistance.end());
  std::vector<PointPairing> seed;
  for (size_t i = 0; i < count && i < byDistance.size(); ++i) seed.push_back({byDistance[i].second, byDistance[i].second});
  return seed;
}

int CorrectPairs(const std::vector<PointPairing>& pairs) {
  int correct = 0;
  for (const PointPairing& p : pairs) correct += p.probe == p.gallery;
  return correct;
}

void ExpectOneToOne(const std::vector<PointPairing>& pairs) {
  std::set<int> probes, galleries;
  for (const PointPairing& p : pairs) {
    EXPECT_TRUE(probes.insert(p.probe).second) << "probe " << p.probe << " paired twice";
    EXPECT_TRUE(galleries.insert(p.gallery).second) << "gallery " << p.gallery << " paired twice";
  }
}

TEST(BozorthConsolidate, AFewCentralCorrespondencesCarryTheWholeDistortedPrint) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    const std::vector<MatcherPoint> probe = AsMatcherPoints(RandomPoints(seed, 40));
    const std::vector<MatcherPoint> gallery = Distorted(probe, 22, seed);
    bozorth::ConsolidationScratch scratch;
    std::vector<PointPairing> pairs;
    const int score = bozorth::ConsolidatedScore(probe, gallery, CentralSeed(probe, kLeastSeed), scratch, &pairs);
    ExpectOneToOne(pairs);
    EXPECT_GE(CorrectPairs(pairs), 34) << "seed " << seed;  // of 40
    EXPECT_LE(static_cast<int>(pairs.size()) - CorrectPairs(pairs), 2) << "seed " << seed;
    EXPECT_GE(score, 100) << "seed " << seed;
  }
}

// A gallery holding only the left part of the probe's skin, each gallery minutia its own list's row.
TEST(BozorthConsolidate, ASmallOverlapFullyPairedIsNotPunishedForWhatLiesOutsideIt) {
  const std::vector<MatcherPoint> probe = AsMatcherPoints(RandomPoints(21, 50));
  const std::vector<MatcherPoint> all = Distorted(probe, 10, 21);
  std::vector<MatcherPoint> gallery;
  std::vector<PointPairing> truth;
  for (size_t i = 0; i < probe.size(); ++i)
    if (probe[i].x < 130) truth.push_back({int(i), int(gallery.size())}), gallery.push_back(all[i]);
  ASSERT_GE(truth.size(), kLeastSeed + 2);
  ASSERT_LE(truth.size(), 25u);
  const std::vector<PointPairing> seed(truth.begin(), truth.begin() + kLeastSeed);
  bozorth::ConsolidationScratch scratch;
  std::vector<PointPairing> pairs;
  const int score = bozorth::ConsolidatedScore(probe, gallery, seed, scratch, &pairs);
  EXPECT_GE(pairs.size(), truth.size() - 2);
  EXPECT_GE(score, 60);  // about 8 a pair; measured against all 50 probe minutiae it would score nothing
}

// The probe's `patch` minutiae nearest its centre, turned and shifted, amid unrelated minutiae filling the rest
// of the same area: a local likeness such as alike fingers share, not one skin.
xyt_struct AlikePatchAmidOthers(const std::vector<XytPoint>& probe, size_t patch, uint64_t seed) {
  std::vector<std::pair<double, int>> byDistance;
  for (size_t i = 0; i < probe.size(); ++i)
    byDistance.push_back({std::hypot(probe[i].x - 160.0, probe[i].y - 200.0), int(i)});
  std::sort(byDistance.begin(), byDistance.end());
  std::vector<XytPoint> gallery;
  for (size_t i = 0; i < patch; ++i) gallery.push_back(probe[byDistance[i].second]);
  const double patchRadius = byDistance[patch - 1].first;
  for (const XytPoint& p : RandomPoints(seed + 77, 80, 320, 400))
    if (std::hypot(p.x - 160.0, p.y - 200.0) > patchRadius + 8 && gallery.size() < probe.size()) gallery.push_back(p);
  return ToXyt(Moved(gallery, 15, 10, -5, /*yDown=*/true, 160, 200));
}

// Growth finds such a patch whole, but no smooth map carries it over the overlap, where most minutiae stay
// unpaired: its score is cut (uncut, the median patch of 10 scores 40, of 12 54).
TEST(BozorthConsolidate, AnAlikePatchAmidUnrelatedMinutiaeIsNoMatch) {
  ScopedSetting reading(m1_xyt, 1);
  for (size_t patch : {kLeastSeed, kLeastSeed + 2}) {
    std::vector<int> scores;
    for (uint64_t seed = 1; seed <= 21; ++seed) {
      const std::vector<XytPoint> points = RandomPoints(seed, 45, 320, 400);
      xyt_struct probe = ToXyt(points);
      xyt_struct gallery = AlikePatchAmidOthers(points, patch, seed);
      scores.push_back(FreshScore(probe, gallery));
    }
    std::sort(scores.begin(), scores.end());
    EXPECT_LT(scores[scores.size() / 2], 35) << "a patch of " << patch;
  }
}

struct ChanceCase {
  const char* name;
  size_t seedSize;
  int highest;
};

// Wrong seeds between unrelated lists, and seeds too small to consolidate.
TEST(BozorthConsolidate, ChanceAndTooSmallSeedsScoreLittle) {
  const ChanceCase cases[] = {{"the fewest chance correspondences consolidated", kLeastSeed, 15},
                              {"sixteen chance correspondences", 16, 15},
                              {"one true correspondence too few", kLeastSeed - 1, 0}};
  for (const ChanceCase& c : cases)
    for (uint64_t seed = 31; seed < 41; ++seed) {
      const std::vector<MatcherPoint> probe = AsMatcherPoints(RandomPoints(seed, 40));
      const bool chance = c.highest > 0;
      const std::vector<MatcherPoint> gallery =
          chance ? AsMatcherPoints(RandomPoints(seed + 100, 40)) : Distorted(probe, 0, seed);
      std::vector<PointPairing> seedPairs;
      for (size_t i = 0; i < c.seedSize; ++i) seedPairs.push_back({int(i), int((i * 7) % 40)});
      if (!chance) seedPairs = CentralSeed(probe, c.seedSize);
      bozorth::ConsolidationScratch scratch;
      std::vector<PointPairing> pairs;
      EXPECT_LE(bozorth::ConsolidatedScore(probe, gallery, seedPairs, scratch, &pairs), c.highest)
          << c.name << ", seed " << seed;
      ExpectOneToOne(pairs);
    }
}

struct BothWaysCase {
  const char* name;
  double edgePixels;
  size_t dropped;    // the gallery's last minutiae left out, ...
  size_t spurious;   // ... and this many of another list's added
  bool chanceSeed;   // a seed of wrong correspondences
};

std::vector<PointPairing> Mirrored(const std::vector<PointPairing>& pairs) {
  std::vector<PointPairing> out;
  for (const PointPairing& p : pairs) out.push_back({p.gallery, p.probe});
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.probe < b.probe; });
  return out;
}

// Which list is the probe must not change what a comparison finds: the same seed, seen from either side, is
// consolidated to the same pairs and the same score, however far the skin bends.
TEST(BozorthConsolidate, EitherListAsTheProbeGivesTheSamePairsAndScore) {
  const BothWaysCase cases[] = {{"turned and shifted", 0, 0, 0, false},
                                {"bent by 22 px at the edge", 22, 0, 0, false},
                                {"bent by 40 px, a third missing, spurious minutiae", 40, 13, 8, false},
                                {"wrong correspondences between unrelated lists", 0, 0, 0, true}};
  for (const BothWaysCase& c : cases)
    for (uint64_t seed = 61; seed < 71; ++seed) {
      const std::vector<MatcherPoint> probe = AsMatcherPoints(RandomPoints(seed, 40));
      std::vector<MatcherPoint> gallery =
          c.chanceSeed ? AsMatcherPoints(RandomPoints(seed + 100, 40)) : Distorted(probe, c.edgePixels, seed);
      gallery.resize(gallery.size() - c.dropped);
      const std::vector<MatcherPoint> extra = AsMatcherPoints(RandomPoints(seed + 200, static_cast<int>(c.spurious)));
      gallery.insert(gallery.end(), extra.begin(), extra.end());
      std::vector<PointPairing> seedPairs;
      for (const PointPairing& p : CentralSeed(probe, probe.size()))
        if (p.gallery < static_cast<int>(probe.size() - c.dropped) && seedPairs.size() < kLeastSeed + 2)
          seedPairs.push_back(p);
      if (c.chanceSeed)
        for (size_t i = 0; i < seedPairs.size(); ++i) seedPairs[i] = {int(i), int((i * 7) % 40)};
      bozorth::ConsolidationScratch scratch;
      std::vector<PointPairing> forward, backward;
      const int score = bozorth::ConsolidatedScore(probe, gallery, seedPairs, scratch, &forward);
      const int reverse = bozorth::ConsolidatedScore(gallery, probe, Mirrored(seedPairs), scratch, &backward);
      EXPECT_EQ(score, reverse) << c.name << ", seed " << seed;
      std::sort(forward.begin(), forward.end(), [](const auto& a, const auto& b) { return a.probe < b.probe; });
      EXPECT_EQ(Mirrored(backward).size(), forward.size()) << c.name << ", seed " << seed;
      if (Mirrored(backward).size() != forward.size()) continue;
      const std::vector<PointPairing> mirrored = Mirrored(backward);
      for (size_t i = 0; i < forward.size(); ++i)
        EXPECT_TRUE(forward[i].probe == mirrored[i].probe && forward[i].gallery == mirrored[i].gallery)
            << c.name << ", seed " << seed << ": pair " << i;
    }
}

struct LinkSeedCase {
  const char* name;
  double edgePixels;
  int leastCorrect;  // of 40
};

// The pair links' largest alike-placed set, kept for a second look whatever the cluster scored: every
// correspondence of the scoring cluster is in it, and it holds the true correspondences even where skin bends so
// much that few links stay tight.
TEST(BozorthConsolidate, PairLinksHandOnTheirLargestAlikePlacedSet) {
  const LinkSeedCase cases[] = {{"turned and shifted", 0, 38}, {"bent by 40 px at the edge, few links left tight", 40, 36}};
  for (const LinkSeedCase& c : cases) {
    const std::vector<XytPoint> points = RandomPoints(51, 40);
    std::vector<int> x, y, theta;
    for (const XytPoint& p : points) x.push_back(p.x), y.push_back(p.y), theta.push_back(p.theta);
    const bozorth::PreparedProbe probe(bozorth::XytColumns{x, y, theta}, bozorth::Reading::YUp);
    const std::vector<MatcherPoint> gallery = Distorted(AsMatcherPoints(points), c.edgePixels, 51);
    std::vector<bozorth::PairEntry> galleryPairs;
    bozorth::BuildPairTable(gallery, /*directed=*/false, galleryPairs);
    std::vector<bozorth::PairLink> links;
    bozorth::FindPairLinks(probe, galleryPairs, links);
    bozorth::ClusterScratch scratch;
    std::vector<PointPairing> pairings, placed;
    bozorth::ScoreLinks(links, probe.Points(), gallery, scratch, &pairings, &placed);
    ExpectOneToOne(placed);
    EXPECT_GE(CorrectPairs(placed), c.leastCorrect) << c.name;
    EXPECT_LE(static_cast<int>(placed.size()) - CorrectPairs(placed), 3) << c.name;
    for (const PointPairing& p : pairings)
      EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&](const PointPairing& q) {
        return q.probe == p.probe && q.gallery == p.gallery;
      })) << c.name << ": probe " << p.probe << " scored but not handed on";
  }
}

}  // namespace
}  // namespace sarn::nbis::testing
