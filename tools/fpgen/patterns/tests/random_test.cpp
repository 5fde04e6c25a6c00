#include "fpgen/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fpgen {
namespace {

TEST(Random, SameSeedSameNumbersOtherSeedOthers) {
  Random a(42), b(42), c(43);
  int equalToOther = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t value = a.Next();
    EXPECT_EQ(value, b.Next());
    equalToOther += value == c.Next();
  }
  EXPECT_EQ(equalToOther, 0);
}

TEST(Random, FirstOutputsAreThoseOfXoshiroSeededBySplitMix) {
  // Renderings are promised to stay byte for byte; so are the numbers behind them (checked against an
  // independent implementation of xoshiro256** over splitmix64).
  Random random(1);
  EXPECT_EQ(random.Next(), 0xB3F2AF6D0FC710C5ULL);
  EXPECT_EQ(random.Next(), 0x853B559647364CEAULL);
  EXPECT_EQ(random.Next(), 0x92F89756082A4514ULL);
  Random zero(0);
  EXPECT_NE(zero.Next(), 0u);  // splitmix seeding never leaves an all-zero state
}

TEST(Random, UniformAndNormalHaveTheirMoments) {
  Random random(7);
  constexpr int kCount = 200000;
  double sum = 0, sum2 = 0, normalSum = 0, normalSum2 = 0;
  for (int i = 0; i < kCount; ++i) {
    const double u = random.Uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
    sum2 += u * u;
    const double n = random.Normal();
    normalSum += n;
    normalSum2 += n * n;
  }
  EXPECT_NEAR(sum / kCount, 0.5, 0.005);
  EXPECT_NEAR(sum2 / kCount - 0.25, 1.0 / 12.0, 0.002);
  EXPECT_NEAR(normalSum / kCount, 0.0, 0.01);
  EXPECT_NEAR(normalSum2 / kCount, 1.0, 0.02);
}

TEST(Random, UniformIntCoversItsRangeOnly) {
  Random random(3);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 5000; ++i) {
    const auto value = random.UniformInt(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    ++seen[value + 2];
  }
  for (int count : seen) {
    EXPECT_GT(count, 800);
  }
  EXPECT_EQ(random.UniformInt(5, 5), 5);
  EXPECT_EQ(random.UniformInt(5, 1), 5);
}

TEST(Random, DerivedStreamsDiffer) {
  EXPECT_NE(DeriveSeed(1, 0), DeriveSeed(1, 1));
  EXPECT_NE(DeriveSeed(1, 0), DeriveSeed(2, 0));
  EXPECT_EQ(DeriveSeed(9, 4), DeriveSeed(9, 4));
}

}  // namespace
}  // namespace fpgen
