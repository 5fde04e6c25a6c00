#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "utility_classes.h"

namespace sarn::nfiqtrain {
namespace {

std::vector<double> OneToHundred() {
  std::vector<double> v(100);
  std::iota(v.begin(), v.end(), 1.0);
  return v;
}

TEST(UtilityClasses, BoundsGiveEachClassItsShare) {
  // Shuffled input: the bounds must not depend on the order.
  std::vector<double> utilities = OneToHundred();
  std::rotate(utilities.begin(), utilities.begin() + 37, utilities.end());
  UtilityBounds bounds = BoundsForShares(utilities, {0.30, 0.47, 0.19, 0.01, 0.03});
  std::array<int, 5> counts{};
  for (double u : utilities) ++counts[UtilityClass(u, bounds) - 1];
  EXPECT_EQ(counts, (std::array<int, 5>{30, 47, 19, 1, 3}));
}

TEST(UtilityClasses, SharesAreNormalised) {
  UtilityBounds a = BoundsForShares(OneToHundred(), {3, 4, 1, 1, 1});
  UtilityBounds b = BoundsForShares(OneToHundred(), {0.3, 0.4, 0.1, 0.1, 0.1});
  EXPECT_EQ(a, b);
}

TEST(UtilityClasses, EqualUtilitiesAcrossABoundGoToTheWorseClass) {
  // 90 distinct utilities and ten that match nothing: the 96 % and 97 % quantiles fall among the ten.
  std::vector<double> utilities(10, 0.0);
  for (int i = 1; i <= 90; ++i) utilities.push_back(i);
  UtilityBounds bounds = BoundsForShares(utilities, {0.30, 0.47, 0.19, 0.01, 0.03});
  std::array<int, 5> counts{};
  for (double u : utilities) ++counts[UtilityClass(u, bounds) - 1];
  EXPECT_EQ(counts, (std::array<int, 5>{30, 47, 13, 0, 10}));
}

struct ClassCase {
  double utility;
  int expected;
};

TEST(UtilityClasses, ClassOfAUtility) {
  const UtilityBounds bounds{50, 20, 5, 0};
  for (ClassCase c : {ClassCase{200, 1}, ClassCase{50, 1}, ClassCase{49.9, 2}, ClassCase{20, 2}, ClassCase{19, 3},
                      ClassCase{5, 3}, ClassCase{0.5, 4}, ClassCase{0, 4}, ClassCase{-0.1, 5}, ClassCase{-1e9, 5}})
    EXPECT_EQ(UtilityClass(c.utility, bounds), c.expected) << c.utility;
}

TEST(UtilityClasses, EmptySetGivesBoundsAndNoCrash) {
  UtilityBounds bounds = BoundsForShares({}, kClassShares);
  EXPECT_EQ(UtilityClass(1.0, bounds), 1);
}

TEST(UtilityClasses, LatentBoundsAmongTheUnratedFallBackToTheFittedOnesInOrder) {
  // 95 rated images and five rated 5 before the model: the 96 % and 97 % quantiles fall among the five.
  std::vector<double> latents(5, -std::numeric_limits<double>::infinity());
  for (int i = 1; i <= 95; ++i) latents.push_back(i);
  const std::array<double, 5> shares{0.30, 0.47, 0.19, 0.01, 0.03};
  EXPECT_EQ(LatentBoundsForShares(latents, shares, {50, 10, 5, -3}), (std::array<double, 4>{66, 19, 5, -3}));
  // Fitted bounds above the last quantile bound are held to it: the classes stay ordered.
  EXPECT_EQ(LatentBoundsForShares(latents, shares, {50, 10, 30, 40}), (std::array<double, 4>{66, 19, 19, 19}));
  // Where the quantiles fall among rated images, they stand.
  for (int i = 96; i <= 100; ++i) latents[size_t(i - 96)] = -i;
  EXPECT_EQ(LatentBoundsForShares(latents, shares, {50, 10, 5, -3}), (std::array<double, 4>{66, 19, -96, -97}));
}

}  // namespace
}  // namespace sarn::nfiqtrain
