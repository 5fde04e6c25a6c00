#include "Thinning.h"

#include <gtest/gtest.h>

#include "PassImage.h"

namespace sarn::engine {
namespace {

using testing::PassImage;

int RidgeCount(const PassImage& image) {
  int count = 0;
  for (const auto v : image.pixels()) count += v == 0;
  return count;
}

TEST(Thin, LimitZeroLeavesTheImage) {
  PassImage a(20, 20, 255);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) a.at(x, y) = 0;
  const PassImage before(a);
  EXPECT_EQ(EngineThin(a.view(), 0), 0);
  EXPECT_EQ(a.pixels(), before.pixels());
}

TEST(Thin, IsolatedPixelAndFullNeighbourhoodSurvive) {
  PassImage a(9, 9, 255);
  a.at(4, 4) = 0;
  EngineThin(a.view(), 12);
  EXPECT_EQ(a.at(4, 4), 0);
  EXPECT_EQ(RidgeCount(a), 1);
}

TEST(Thin, TwoPixelLineBecomesOnePixelWide) {
  PassImage a(30, 12, 255);
  for (int x = 3; x < 27; ++x) a.at(x, 5) = a.at(x, 6) = 0;
  EngineThin(a.view(), 12);
  for (int x = 5; x < 25; ++x) EXPECT_EQ((a.at(x, 5) == 0) + (a.at(x, 6) == 0), 1) << "column " << x;
}

class FullWidthBand : public ::testing::TestWithParam<int> {};

TEST_P(FullWidthBand, ThinsToOneRowWhateverItsThickness) {
  const int thickness = GetParam();
  PassImage a(40, 24, 255);
  for (int y = 6; y < 6 + thickness; ++y)
    for (int x = 0; x < 40; ++x) a.at(x, y) = 0;
  EngineThin(a.view(), 12);
  for (int x = 1; x < 39; ++x) {
    int ridge = 0;
    for (int y = 0; y < 24; ++y) ridge += a.at(x, y) == 0;
    EXPECT_EQ(ridge, 1) << "column " << x << " of a band " << thickness << " thick";
  }
  PassImage again(a);
  EXPECT_EQ(EngineThin(again.view(), 12), 0) << "a skeleton has nothing left to delete";
}

INSTANTIATE_TEST_SUITE_P(Thicknesses, FullWidthBand, ::testing::Values(2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace sarn::engine
