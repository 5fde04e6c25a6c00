#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "XytFixtures.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using PrunedList = std::unique_ptr<xyt_struct, FreeDeleter>;

// ---- bz_prune ----

std::unique_ptr<xytq_struct> LoadedList(int count) {
  auto loaded = std::make_unique<xytq_struct>();
  loaded->nrows = count;
  for (int i = 0; i < count; ++i) {
    loaded->xcol[i] = (i * 37) % 300;
    loaded->ycol[i] = (i * 91) % 400;
    loaded->thetacol[i] = (i * 53) % 360;
    loaded->qualitycol[i] = (i * 17) % 100;  // many ties
  }
  return loaded;
}

void ExpectSortedByXyTheta(const xyt_struct& list) {
  for (int i = 1; i < list.nrows; ++i) {
    auto key = [&](int k) { return std::tuple(list.xcol[k], list.ycol[k], list.thetacol[k]); };
    EXPECT_LE(key(i - 1), key(i)) << "row " << i;
  }
}

TEST(BzPrune, KeepsTheBestByQualityWithTiesInInputOrder) {
  auto loaded = LoadedList(160);
  PrunedList pruned(bz_prune(loaded.get(), 0));
  ASSERT_TRUE(pruned);
  ASSERT_EQ(pruned->nrows, 150);
  ExpectSortedByXyTheta(*pruned);
  // The ten left out are the lowest qualities; among equal qualities the later inputs go first.
  std::vector<int> order(160);
  for (int i = 0; i < 160; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return loaded->qualitycol[a] > loaded->qualitycol[b]; });
  for (int k = 0; k < 160; ++k) {
    int i = order[k];
    bool present = false;
    for (int r = 0; r < pruned->nrows; ++r)
      present |= pruned->xcol[r] == loaded->xcol[i] && pruned->ycol[r] == loaded->ycol[i];
    EXPECT_EQ(present, k < 150) << "input " << i;
  }
}

TEST(BzPrune, CapsAtTwoHundredWhateverTheSetting) {
  ScopedSetting cap(max_minutiae, 300);
  auto loaded = LoadedList(250);
  PrunedList pruned(bz_prune(loaded.get(), 0));
  ASSERT_TRUE(pruned);
  EXPECT_EQ(pruned->nrows, 200);
}

TEST(BzPrune, NormalisesTheta) {
  xytq_struct loaded{};
  loaded.nrows = 4;
  int thetas[] = {181, -180, 720, -181};
  int expected[] = {-179, 180, 0, 179};
  for (int i = 0; i < 4; ++i) {
    loaded.xcol[i] = i;
    loaded.thetacol[i] = thetas[i];
  }
  PrunedList pruned(bz_prune(&loaded, 0));
  ASSERT_TRUE(pruned);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pruned->thetacol[i], expected[i]);
}

TEST(BzPrune, RefusesBadCounts) {
  EXPECT_EQ(bz_prune(nullptr, 0), nullptr);
  auto loaded = std::make_unique<xytq_struct>();
  for (int count : {-1, 1001, INT_MIN, INT_MAX}) {
    loaded->nrows = count;
    EXPECT_EQ(bz_prune(loaded.get(), 0), nullptr) << count;
  }
  loaded->nrows = 0;
  PrunedList empty(bz_prune(loaded.get(), 0));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->nrows, 0);
}

// ---- scores ----

TEST(BozorthScore, ListsBelowTheMinimumScoreZero) {
  xyt_struct nine = ToXyt(RandomPoints(1, 9));
  xyt_struct forty = ToXyt(RandomPoints(2, 40));
  EXPECT_EQ(FreshScore(nine, nine), 0);
  EXPECT_EQ(FreshScore(forty, nine), 0);
  EXPECT_EQ(FreshScore(nine, forty), 0);
}

TEST(BozorthScore, RefusesBadLists) {
  xyt_struct list = ToXyt(RandomPoints(3, 20));
  xyt_struct bad = list;
  bad.nrows = 201;
  EXPECT_EQ(bozorth_probe_init(nullptr), -1);
  EXPECT_EQ(bozorth_probe_init(&bad), -1);
  EXPECT_EQ(bz_match_score(0, nullptr, &list), -1);
  EXPECT_EQ(bz_match_score(0, &list, nullptr), -1);
  EXPECT_EQ(bz_match_score(0, &list, &bad), -1);
  bad.nrows = -1;
  EXPECT_EQ(bz_match_score(0, &bad, &list), -1);
}

struct Motion {
  double degrees;
  int shiftX;
  int shiftY;
};

class BozorthMotion : public ::testing::TestWithParam<std::tuple<int, Motion>> {};

TEST_P(BozorthMotion, AListScoresAlikeAgainstItsRigidMotions) {
  auto [reading, motion] = GetParam();
  ScopedSetting setting(m1_xyt, reading);
  std::vector<XytPoint> points = RandomPoints(7, 40);
  xyt_struct probe = ToXyt(points);
  int self = FreshScore(probe, probe);
  xyt_struct moved = ToXyt(Moved(points, motion.degrees, motion.shiftX, motion.shiftY, reading == 1));
  int score = FreshScore(probe, moved);
  EXPECT_GE(score, 35);
  EXPECT_GE(score, self * 85 / 100) << "self " << self;
  EXPECT_LE(score, self);
}

INSTANTIATE_TEST_SUITE_P(BothReadings, BozorthMotion,
                         ::testing::Combine(::testing::Values(0, 1),
                                            ::testing::Values(Motion{0, 0, 0}, Motion{30, 0, 0}, Motion{-30, 0, 0},
                                                              Motion{90, 0, 0}, Motion{180, 0, 0},
                                                              Motion{0, 40, -25}, Motion{30, -30, 20})));

TEST(BozorthScore, ReadingYDownWhenTheListsAreYDown) {
  // Lists that are y down and counter-clockwise as seen only match across a rotation in the y-down reading.
  std::vector<XytPoint> points = RandomPoints(8, 40);
  xyt_struct probe = ToXyt(points);
  xyt_struct turned = ToXyt(Moved(points, 30, 0, 0, /*yDown=*/true));
  ScopedSetting down(m1_xyt, 1);
  int yDown = FreshScore(probe, turned);
  ScopedSetting up(m1_xyt, 0);
  int yUp = FreshScore(probe, turned);
  EXPECT_GE(yDown, 35);
  EXPECT_LT(yUp, 25);
}

TEST(BozorthScore, DifferentListsScoreLow) {
  int highest = 0;
  for (int seed = 0; seed < 200; ++seed) {
    xyt_struct a = ToXyt(RandomPoints(1000 + seed, 40));
    xyt_struct b = ToXyt(RandomPoints(5000 + seed, 40));
    highest = std::max(highest, FreshScore(a, b));
  }
  EXPECT_LT(highest, 25);
}

TEST(BozorthScore, IsDeterministic) {
  xyt_struct a = ToXyt(RandomPoints(11, 60));
  xyt_struct b = ToXyt(Moved(RandomPoints(11, 60), 12, 5, 9, true));
  int first = FreshScore(a, b);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FreshScore(a, b), first);
}

TEST(BozorthScore, PreparesTheProbeItselfWhenNeeded) {
  xyt_struct a = ToXyt(RandomPoints(21, 40));
  xyt_struct b = ToXyt(RandomPoints(22, 40));
  xyt_struct aMoved = ToXyt(Moved(RandomPoints(21, 40), 20, 3, 4, true));
  int expected = FreshScore(a, aMoved);
  int lengthB = bozorth_probe_init(&b);
  // Another probe prepared, or a stale length: the given probe is prepared afresh.
  EXPECT_EQ(bz_match_score(lengthB, &a, &aMoved), expected);
  EXPECT_EQ(bz_match_score(-5, &a, &aMoved), expected);
  // Same pointer, contents changed after set-up.
  int lengthA = bozorth_probe_init(&a);
  xyt_struct changed = a;
  a = b;
  EXPECT_EQ(bz_match_score(lengthA, &a, &aMoved), FreshScore(b, aMoved));
  a = changed;
  EXPECT_EQ(bz_match_score(lengthA, &a, &aMoved), expected);
}

TEST(BozorthScore, HugeCoordinatesAndAnglesDoNotOverflow) {
  std::vector<XytPoint> points = RandomPoints(31, 30);
  for (XytPoint& p : points) {
    p.x += 16383 - 320;
    p.theta += 720;
  }
  xyt_struct far = ToXyt(points);
  EXPECT_GE(FreshScore(far, far), 35);
  xyt_struct extreme = far;
  extreme.xcol[0] = INT_MAX;
  extreme.ycol[1] = INT_MIN;
  extreme.thetacol[2] = INT_MIN;
  extreme.thetacol[3] = INT_MAX;
  EXPECT_GE(FreshScore(extreme, far), 0);
}

TEST(BozorthScore, DegenerateListsStayBounded) {
  // 200 points on a lattice: every pair has many look-alikes.
  std::vector<XytPoint> lattice;
  for (int i = 0; i < 200; ++i) lattice.push_back(XytPoint{(i % 14) * 8, (i / 14) * 8, 0});
  xyt_struct list = ToXyt(lattice);
  EXPECT_GE(FreshScore(list, list), 0);
  std::vector<XytPoint> same(200, XytPoint{50, 50, 10});
  xyt_struct stacked = ToXyt(same);
  EXPECT_EQ(FreshScore(stacked, stacked), 0);
}

}  // namespace
}  // namespace sarn::nbis::testing
