// The matcher's local neighbourhood codes and the correspondences grown from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "XytFixtures.h"
#include "bozorth/local_code.h"
#include "bozorth/pair_table.h"
#include "bozorth/prepared_probe.h"
#include "nbis/bozorth_pairings.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

using bozorth::LocalCode;

struct Columns {
  std::vector<int> x, y, theta;
  explicit Columns(const std::vector<XytPoint>& points) {
    for (const XytPoint& p : points) x.push_back(p.x), y.push_back(p.y), theta.push_back(p.theta);
  }
  bozorth::XytColumns View() const { return bozorth::XytColumns{x, y, theta}; }
};

// The codes a gallery list gets in a comparison (from its table holding each pair once).
std::vector<LocalCode> GalleryCodes(const std::vector<XytPoint>& points) {
  const Columns columns(points);
  const std::vector<bozorth::MatcherPoint> read = bozorth::ReadPoints(columns.View(), bozorth::Reading::YDown);
  std::vector<bozorth::PairEntry> pairs;
  bozorth::BuildPairTable(read, /*directed=*/false, pairs);
  std::vector<LocalCode> codes;
  bozorth::BuildLocalCodes(read.size(), pairs, /*directed=*/false, codes);
  return codes;
}

int Median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Motion {
  double degrees;
  int shiftX;
  int shiftY;
};

class LocalCodeMotion : public ::testing::TestWithParam<Motion> {};

TEST_P(LocalCodeMotion, EachMinutiaKeepsItsCodeWhenThePrintTurnsAndShifts) {
  const Motion motion = GetParam();
  const std::vector<XytPoint> points = RandomPoints(5, 50);
  const std::vector<LocalCode> before = GalleryCodes(points);
  const std::vector<LocalCode> after = GalleryCodes(Moved(points, motion.degrees, motion.shiftX, motion.shiftY, true));
  const std::vector<LocalCode> other = GalleryCodes(RandomPoints(6, 50));
  std::vector<int> same, different;
  for (size_t i = 0; i < points.size(); ++i) {
    if (before[i].bits < bozorth::kMinCodeBits) continue;  // too few neighbours to compare
    same.push_back(bozorth::CodeSimilarity(before[i], after[i]));
    different.push_back(bozorth::CodeSimilarity(before[i], other[i]));
  }
  ASSERT_GE(same.size(), points.size() * 8 / 10);
  EXPECT_GE(Median(same), 800);
  EXPECT_GE(*std::min_element(same.begin(), same.end()), 500);
  EXPECT_LE(Median(different), 400);
}

INSTANTIATE_TEST_SUITE_P(Motions, LocalCodeMotion,
                         ::testing::Values(Motion{0, 0, 0}, Motion{0, 37, -21}, Motion{30, 0, 0}, Motion{-45, 12, 8},
                                           Motion{90, -30, 20}, Motion{180, 0, 0}));

TEST(LocalCode, TheProbeTableAndTheGalleryTableGiveTheSameCodes) {
  // The probe's table holds each pair in both orders, the gallery's once: the second minutia's view of the first
  // is worked out from the first's entry.
  const std::vector<XytPoint> points = RandomPoints(7, 60);
  const Columns columns(points);
  const bozorth::PreparedProbe probe(columns.View(), bozorth::Reading::YDown);
  const std::vector<LocalCode> gallery = GalleryCodes(points);
  ASSERT_EQ(probe.Codes().size(), gallery.size());
  for (size_t i = 0; i < gallery.size(); ++i) {
    EXPECT_GE(gallery[i].bits, bozorth::kMinCodeBits) << "minutia " << i;
    EXPECT_GE(bozorth::CodeSimilarity(probe.Codes()[i], gallery[i]), 950) << "minutia " << i;
  }
}

TEST(LocalCode, AMinutiaWithoutNeighboursHasNoCode) {
  const std::vector<LocalCode> codes = GalleryCodes({XytPoint{10, 10, 0}, XytPoint{300, 400, 90}});
  ASSERT_EQ(codes.size(), 2u);
  for (const LocalCode& code : codes) {
    EXPECT_EQ(code.bits, 0);
    EXPECT_EQ(bozorth::CodeSimilarity(code, code), 0);
  }
}

// The points stretched about the centre by the given shares along x and y, then turned and shifted: skin pressed
// harder one way than the other.
std::vector<XytPoint> Stretched(const std::vector<XytPoint>& points, double alongX, double alongY) {
  std::vector<XytPoint> out;
  for (const XytPoint& p : points)
    out.push_back(XytPoint{static_cast<int>(std::lround(160 + (p.x - 160) * alongX)),
                           static_cast<int>(std::lround(240 + (p.y - 240) * alongY)), p.theta});
  return Moved(out, 15, 10, -12, /*yDown=*/true);
}

TEST(LocalGrowth, FollowsSkinStretchedMoreOneWayThanTheOther) {
  ScopedSetting reading(m1_xyt, 1);
  const std::vector<XytPoint> points = RandomPoints(9, 45);
  xyt_struct probe = ToXyt(points);
  xyt_struct stretched = ToXyt(Stretched(points, 1.16, 0.95));
  std::vector<nbis::MinutiaPairing> pairings;
  const int score = nbis::CompareWithPairings(probe, stretched, pairings);
  EXPECT_GE(score, 35);
  EXPECT_EQ(score, FreshScore(probe, stretched));
  ASSERT_GE(pairings.size(), points.size() * 6 / 10);
  const auto right = std::count_if(pairings.begin(), pairings.end(),
                                   [](const nbis::MinutiaPairing& p) { return p.probe == p.gallery; });
  EXPECT_GE(right * 10, static_cast<long>(pairings.size()) * 9);
}

struct OneWayStretch {
  uint64_t seed;
  double alongX;
  double alongY;
};

class StretchedPrint : public ::testing::TestWithParam<OneWayStretch> {};

// Skin pressed a fifth to a quarter longer one way: the placement must follow it as an affine map, a similarity
// fitted to the whole set leaving the far ends beyond reach.
TEST_P(StretchedPrint, MatchesWhenStretchedByAQuarterOneWay) {
  ScopedSetting reading(m1_xyt, 1);
  const OneWayStretch stretch = GetParam();
  const std::vector<XytPoint> points = RandomPoints(stretch.seed, 30);
  xyt_struct probe = ToXyt(points);
  xyt_struct stretched = ToXyt(Stretched(points, stretch.alongX, stretch.alongY));
  EXPECT_GE(FreshScore(probe, stretched), 35);
}

INSTANTIATE_TEST_SUITE_P(Stretches, StretchedPrint,
                         ::testing::Values(OneWayStretch{32, 1.22, 0.94}, OneWayStretch{33, 1.26, 0.94},
                                           OneWayStretch{34, 1.26, 0.94}, OneWayStretch{35, 1.26, 0.94}));

// Another impression of a small print: the minutiae of one part of it (x below `keepBelowX`) moved by up to
// `jitterPx` and their directions by up to `jitterDeg`, turned and shifted, with `extra` minutiae of its own.
std::vector<XytPoint> PartlySharedImpression(const std::vector<XytPoint>& points, int keepBelowX, int jitterPx,
                                             int jitterDeg, int extra, uint64_t seed) {
  TestRandom random(seed);
  std::vector<XytPoint> shared;
  for (const XytPoint& p : points)
    if (p.x < keepBelowX)
      shared.push_back(XytPoint{p.x + random.Uniform(-jitterPx, jitterPx), p.y + random.Uniform(-jitterPx, jitterPx),
                                p.theta + random.Uniform(-jitterDeg, jitterDeg)});
  for (const XytPoint& p : RandomPoints(seed + 1, extra, 300, 300)) shared.push_back(p);
  return Moved(shared, 10, 8, -6, /*yDown=*/true, 150, 150);
}

// Two impressions of a print of `minutiae` random minutiae on a width x height sensor, sharing its part below
// `keepBelowX`.
struct PrintPair {
  xyt_struct first;
  xyt_struct second;
};
PrintPair PartlySharedPair(uint64_t seed, int minutiae, int width, int height, int keepBelowX, int jitterPx,
                           int extra) {
  const std::vector<XytPoint> points = RandomPoints(seed, minutiae, width, height);
  return {ToXyt(points), ToXyt(PartlySharedImpression(points, keepBelowX, jitterPx, 12, extra, seed * 7))};
}

struct SmallPrint {
  uint64_t seed;
  int minutiae;    // of the print on a 300 x 300 sensor
  int keepBelowX;  // the part both impressions show
};

class SmallPrintPair : public ::testing::TestWithParam<SmallPrint> {};

// A small sensor holds few minutiae and two impressions share fewer still; a set grown from such short lists
// is rarer by chance than one of the same size from long lists.
TEST_P(SmallPrintPair, MatchesWhenItsImpressionsShareAPart) {
  ScopedSetting reading(m1_xyt, 1);
  const SmallPrint print = GetParam();
  PrintPair pair = PartlySharedPair(print.seed, print.minutiae, 300, 300, print.keepBelowX, 3, 6);
  EXPECT_GE(FreshScore(pair.first, pair.second), 35);
}

INSTANTIATE_TEST_SUITE_P(Prints, SmallPrintPair,
                         ::testing::Values(SmallPrint{23, 20, 220}, SmallPrint{24, 26, 180}, SmallPrint{25, 22, 170}));

struct SparsePrint {
  uint64_t seed;
  int minutiae;    // of the print on a 256 x 300 sensor
  int keepBelowX;  // the part both impressions show
  int extra;       // minutiae of the other impression's own
};

class SparsePrintPair : public ::testing::TestWithParam<SparsePrint> {};

// An arch on a small sensor leaves a dozen or so minutiae, spaced so far apart that the shared part holds too few
// alike neighbourhoods to grow a set: the pair links must still find the overlap.
TEST_P(SparsePrintPair, MatchesThoughTooFewNeighbourhoodsAgreeToGrowASet) {
  ScopedSetting reading(m1_xyt, 1);
  const SparsePrint print = GetParam();
  PrintPair pair = PartlySharedPair(print.seed, print.minutiae, 256, 300, print.keepBelowX, 4, print.extra);
  EXPECT_GE(FreshScore(pair.first, pair.second), 35);
  EXPECT_GE(FreshScore(pair.second, pair.first), 35);
}

INSTANTIATE_TEST_SUITE_P(Prints, SparsePrintPair,
                         ::testing::Values(SparsePrint{101, 13, 200, 2}, SparsePrint{105, 13, 200, 5},
                                           SparsePrint{117, 13, 230, 2}, SparsePrint{124, 16, 200, 5},
                                           SparsePrint{126, 16, 230, 2}, SparsePrint{102, 20, 200, 2}));
// Pairs whose alike neighbourhoods grow a set from one side only (grown from the probe alone, 0-33 one way).
INSTANTIATE_TEST_SUITE_P(GrownFromOneSide, SparsePrintPair,
                         ::testing::Values(SparsePrint{63, 16, 180, 2}, SparsePrint{245, 13, 180, 5},
                                           SparsePrint{238, 13, 180, 2}, SparsePrint{11, 16, 180, 2}));

struct SparseLists {
  int minutiae;
  int width;
  int height;
};

class SparseImpostors : public ::testing::TestWithParam<SparseLists> {};

// Short lists are always looked at for pair links: unrelated short lists must stay clear of the match line.
TEST_P(SparseImpostors, UnrelatedShortListsStayBelowTheMatchingLine) {
  ScopedSetting reading(m1_xyt, 1);
  const SparseLists lists = GetParam();
  int highest = 0;
  for (uint64_t seed = 200; seed < 260; ++seed) {
    xyt_struct probe = ToXyt(RandomPoints(seed, lists.minutiae, lists.width, lists.height));
    xyt_struct gallery = ToXyt(RandomPoints(seed + 500, lists.minutiae + static_cast<int>(seed % 7), lists.width,
                                            lists.height));
    highest = std::max(highest, FreshScore(probe, gallery));
  }
  EXPECT_LT(highest, 25);
}

INSTANTIATE_TEST_SUITE_P(Lists, SparseImpostors,
                         ::testing::Values(SparseLists{10, 256, 300}, SparseLists{14, 256, 300},
                                           SparseLists{20, 256, 300}, SparseLists{28, 300, 300},
                                           SparseLists{33, 300, 480}));

}  // namespace
}  // namespace sarn::nbis::testing
