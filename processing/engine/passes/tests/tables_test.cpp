// The passes' fixed tables: line kernels, thinning lookup and edge-density factors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "Binarization.h"
#include "OrientedKernelTable.h"
#include "Thinning.h"

namespace sarn::engine {
namespace {

int WeightSum(const OrientedKernel& k) {
  int sum = k.centre;
  for (int i = 0; i < k.tapCount; ++i) sum += 2 * k.taps[i].weight;
  return sum;
}

std::set<std::pair<int, int>> Offsets(const OrientedKernel& k) {
  std::set<std::pair<int, int>> offsets;
  for (int i = 0; i < k.tapCount; ++i) offsets.insert({k.taps[i].dy, k.taps[i].dx});
  return offsets;
}

int WeightAt(const OrientedKernel& k, int dy, int dx) {
  for (int i = 0; i < k.tapCount; ++i) {
    if (k.taps[i].dy == dy && k.taps[i].dx == dx) return k.taps[i].weight;
  }
  return 0;
}

TEST(OrientedKernelTable, EveryRowSumsToTheUnitLineAndStaysInReach) {
  const OrientedKernels& table = OrientedKernelTable();
  for (int code = 0; code < kOrientationCodes; ++code) {
    const OrientedKernel& k = table[code];
    EXPECT_EQ(WeightSum(k), kKernelWeightSum) << "code " << code;
    EXPECT_GE(k.tapCount, 5) << code;
    EXPECT_LE(k.tapCount, 15) << code;
    EXPECT_EQ(k.centre % 2, 1) << code;
    for (int i = 0; i < k.tapCount; ++i) {
      const OrientedTap& t = k.taps[i];
      EXPECT_TRUE(t.dy < 0 || (t.dy == 0 && t.dx < 0)) << "tap outside its half at code " << code;
      EXPECT_LE(std::abs(t.dx), 6);
      EXPECT_LE(std::abs(t.dy), 6);
      EXPECT_GT(t.weight, 0);
      if (i > 0) {
        EXPECT_LT(std::make_pair(k.taps[i - 1].dy, k.taps[i - 1].dx), std::make_pair(t.dy, t.dx));
      }
    }
  }
}

TEST(OrientedKernelTable, RowsFollowTheLinesSymmetries) {
  const OrientedKernels& table = OrientedKernelTable();
  for (int code = 0; code < 30; ++code) {  // the diagonal turns code o into 60 - o
    const OrientedKernel& a = table[code];
    const OrientedKernel& b = table[60 - code];
    EXPECT_EQ(a.centre, b.centre);
    for (int i = 0; i < a.tapCount; ++i) {
      int dy = a.taps[i].dx, dx = a.taps[i].dy;
      if (!(dy < 0 || (dy == 0 && dx < 0))) dy = -dy, dx = -dx;
      EXPECT_EQ(WeightAt(b, dy, dx), a.taps[i].weight) << code;
    }
  }
  for (int code = 1; code < 60; ++code) {  // the vertical turns code o into 120 - o
    const OrientedKernel& a = table[code];
    const OrientedKernel& b = table[120 - code];
    EXPECT_EQ(a.centre, b.centre);
    for (int i = 0; i < a.tapCount; ++i) {
      int dy = a.taps[i].dy, dx = -a.taps[i].dx;
      if (!(dy < 0 || (dy == 0 && dx < 0))) dy = -dy, dx = -dx;
      EXPECT_EQ(WeightAt(b, dy, dx), a.taps[i].weight) << code;
    }
  }
}

TEST(OrientedKernelTable, AreaRuleReproducesTheMeasuredRows) {
  const OrientedKernels& table = OrientedKernelTable();
  for (const int code : {0, 60}) {
    const OrientedKernel rule = KernelFromAreaRule(code);
    EXPECT_EQ(rule.centre, table[code].centre);
    ASSERT_EQ(Offsets(rule), Offsets(table[code])) << code;
    for (int i = 0; i < rule.tapCount; ++i)
      EXPECT_EQ(rule.taps[i].weight, WeightAt(table[code], rule.taps[i].dy, rule.taps[i].dx));
  }
  const OrientedKernel one = KernelFromAreaRule(1);
  ASSERT_EQ(Offsets(one), Offsets(table[1]));
  EXPECT_LE(std::abs(one.centre - table[1].centre), 5);
  for (int i = 0; i < one.tapCount; ++i)
    EXPECT_LE(std::abs(one.taps[i].weight - WeightAt(table[1], one.taps[i].dy, one.taps[i].dx)), 5);
  EXPECT_EQ(Offsets(KernelFromAreaRule(30)), Offsets(table[30]));
  EXPECT_EQ(table[30].centre, 9343);
  EXPECT_EQ(WeightAt(table[30], -4, -4), 3106);
}

TEST(ThinningTable, HasThirtyFourDeletableNeighbourhoods) {
  const ThinningLookup& table = ThinningTable();
  int ones = 0;
  for (const auto entry : table) ones += entry;
  EXPECT_EQ(ones, 34);
  EXPECT_EQ(table, EngineBuildThinningTable());
  EXPECT_EQ(table[0], 0) << "isolated pixel";
  EXPECT_EQ(table[255], 0) << "all neighbours ridge";
  // A ridge pixel with ridge neighbours E, SE, S only (bits 2, 3, 4): one run, b0 b2 b6 = 0, deletable.
  EXPECT_EQ(table[0b00011100], 1);
}

TEST(EdgeDensityFactor, MatchesItsRowsAndSymmetries) {
  const auto& factor = EdgeDensityFactor();
  const int first[] = {100, 100, 100, 99, 99, 99, 98, 97, 96, 95};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(factor[k], first[k]);
  EXPECT_EQ(factor[11], 93);
  EXPECT_EQ(factor[25], 79);
  for (int k = 28; k <= 32; ++k) EXPECT_EQ(factor[k], 78);
  for (int k = 33; k < 60; ++k) EXPECT_EQ(factor[k], factor[60 - k]);
  for (int k = 60; k < 120; ++k) EXPECT_EQ(factor[k], factor[k - 60]);
  for (const int k : {58, 59, 60, 61, 62, 118, 119}) EXPECT_EQ(factor[k], 100) << k;
  for (const int k : {88, 92}) EXPECT_EQ(factor[k], 78) << k;
}

}  // namespace
}  // namespace sarn::engine
