// Grey-image passes: windowed means against a brute-force reference, contrast normalisation, oriented smoothing,
// binarisation and the smoothing levels.
#include <gtest/gtest.h>

#include <tuple>

#include "Binarization.h"
#include "ForegroundMask.h"
#include "PassImage.h"
#include "RidgeSmoothing.h"
#include "Smoothing.h"

namespace sarn::engine {
namespace {

using testing::PassImage;
using testing::TestRandom;

PassImage RandomImage(int width, int height, std::uint64_t seed) {
  PassImage image(width, height);
  TestRandom random(seed);
  image.Fill([&](int, int) { return random.Below(256); });
  return image;
}

int BruteMean(const PassImage& image, int x, int y, int r) {
  int sum = 0, count = 0;
  for (int yy = y - r; yy <= y + r; ++yy)
    for (int xx = x - r; xx <= x + r; ++xx)
      if (xx >= 0 && yy >= 0 && xx < image.width() && yy < image.height()) sum += image.at(xx, yy), ++count;
  return sum / count;
}

class WindowedPasses : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(WindowedPasses, BoxMeanAndLocalMeanBinarisationMatchBruteForce) {
  const auto [width, height, radius] = GetParam();
  const PassImage original = RandomImage(width, height, width * 131 + height * 7 + radius);
  PassImage mean(original);
  EngineBoxMean(mean.view(), radius);
  PassImage binary(original);
  EngineBinarizeLocalMean(binary.view(), radius);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int expected = BruteMean(original, x, y, radius);
      ASSERT_EQ(mean.at(x, y), expected) << x << "," << y;
      ASSERT_EQ(binary.at(x, y), original.at(x, y) < expected ? 0 : 255);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowedPasses,
                         ::testing::Values(std::make_tuple(30, 20, 0), std::make_tuple(30, 20, 1),
                                           std::make_tuple(30, 20, 4), std::make_tuple(12, 9, 40),
                                           std::make_tuple(50, 5, 3)));

TEST(NormalizeContrast, EachBranchOfTheStretch) {
  struct Case {
    int s;     // source pixel, the whole image
    int mean;  // local mean A, the whole image
    int expected;
  } cases[] = {
      {77, 77, 77},    // no deviation: v unchanged
      {10, 5, 255},    // lo clipped at 0, v above hi
      {250, 252, 0},   // hi clipped at 255, v at lo
  };
  for (const Case& c : cases) {
    PassImage s(8, 8, static_cast<std::uint8_t>(c.s));
    PassImage a(8, 8, static_cast<std::uint8_t>(c.mean));
    EngineNormalizeContrast(s.view(), a.view(), 2);
    EXPECT_EQ(a.at(4, 4), c.expected) << c.s << "/" << c.mean;
  }
  // Inside the range: dev = 20 everywhere, m = 100, v = 110 -> (110 - 80) x 255 / 40.
  PassImage s(9, 9, 120);
  PassImage a(9, 9, 100);
  s.at(4, 4) = 110;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) a.at(x, y) = 100;
  EngineNormalizeContrast(s.view(), a.view(), 40);
  const int dev = (80 * 20 + 10) / 81;
  EXPECT_EQ(a.at(4, 4), (110 - (100 - dev)) * 255 / (2 * dev));
}

TEST(OrientedSmooth, HorizontalRidgesOnlyMixAlongTheRows) {
  PassImage s(40, 30);
  s.Fill([](int, int y) { return y * 8; });
  const PassImage before(s);
  PassImage b(40, 30, 0);
  EngineOrientedSmooth(s.view(), b.view());
  EXPECT_EQ(s.pixels(), before.pixels());
}

TEST(OrientedSmooth, FlatCodeUsesTheThreeByThreeMeanAndBordersTheirOwnDivisor) {
  PassImage g(20, 20);
  g.Fill([](int x, int y) { return (x * 13 + y * 29) % 256; });
  EXPECT_EQ(SmoothAlongOrientation(g.view(), 5, 5, 127), BruteMean(g, 5, 5, 1));
  EXPECT_EQ(SmoothAlongOrientation(g.view(), 0, 0, 127), BruteMean(g, 0, 0, 1));
  // At the left border with code 0 only the taps to the right are inside.
  PassImage row(20, 1, 0);
  for (int x = 0; x < 20; ++x) row.at(x, 0) = static_cast<std::uint8_t>(x * 10);
  const int expected = (0 * 10201 + 10201 * (10 + 20 + 30 + 40 + 50)) / (10201 * 6);
  EXPECT_EQ(SmoothAlongOrientation(row.view(), 0, 0, 0), expected);
}

TEST(Binarization, AdaptiveWindowFollowsTheDensityAndTheLargestWindowWins) {
  PassImage s = RandomImage(40, 40, 3);
  struct Case {
    int density;
    int radius;
  } cases[] = {{200, 3}, {130, 3}, {129, 5}, {115, 5}, {114, 7}, {0, 7}};
  for (const Case& c : cases) {
    PassImage out(s);
    PassImage density(40, 40, static_cast<std::uint8_t>(c.density));
    EngineAdaptiveBinarize(out.view(), density.view(), DefaultExtractionSettings().binarize);
    PassImage reference(s);
    EngineBinarizeLocalMean(reference.view(), c.radius);
    EXPECT_EQ(out.pixels(), reference.pixels()) << "density " << c.density;
  }
  AdaptiveBinarizeSettings overlapping = DefaultExtractionSettings().binarize;
  overlapping.denseThreshold = 100;
  overlapping.sparseThreshold = 150;  // densities 100..149 fall in two ranges: the largest window stands
  PassImage out(s);
  PassImage density(40, 40, 120);
  EngineAdaptiveBinarize(out.view(), density.view(), overlapping);
  PassImage reference(s);
  EngineBinarizeLocalMean(reference.view(), 7);
  EXPECT_EQ(out.pixels(), reference.pixels());
}

TEST(Binarization, EdgeRatioAndMajority) {
  PassImage a(10, 10, 255);
  PassImage b(10, 10, 0);
  EXPECT_EQ(EngineEdgeRatio(a.view(), b.view()), 0);
  for (int x = 0; x < 10; ++x) a.at(x, 5) = 0;  // one ridge row: rows 4..6 see both colours
  EXPECT_EQ(EngineEdgeRatio(a.view(), b.view()), 3 * 8 * 255 / 64);
  PassImage masked(10, 10, kBackgroundBit);
  EXPECT_EQ(EngineEdgeRatio(a.view(), masked.view()), 0);

  PassImage s(6, 6, 0);
  s.at(2, 2) = 255;  // a lone valley pixel inside ridge disappears; the border turns to valley
  EngineMajority3(s.view());
  EXPECT_EQ(s.at(2, 2), 0);
  EXPECT_EQ(s.at(0, 3), 255);
  EXPECT_EQ(s.at(5, 5), 255);
}

TEST(SmoothingLevels, DefaultLevelsByWeakness) {
  const SmoothingLevelSettings defaults = DefaultExtractionSettings().levels;
  struct Case {
    int weakness;
    int level;
  } cases[] = {{0, 0}, {21, 0}, {22, 1}, {23, 1}, {24, 2}, {26, 2}, {27, 3}, {28, 3}, {29, 4}, {255, 4}};
  for (const Case& c : cases) EXPECT_EQ(SmoothingLevel(c.weakness, defaults), c.level) << c.weakness;
}

TEST(SmoothingLevels, SettingsOutsideTheRuleStillEndWithinThreeBits) {
  SmoothingLevelSettings reversed = DefaultExtractionSettings().levels;
  reversed.weaknessHigh = 20;
  reversed.weaknessLow = 30;
  reversed.base = 2;
  EXPECT_EQ(SmoothingLevel(255, reversed), 2);
  SmoothingLevelSettings steep = DefaultExtractionSettings().levels;
  steep.base = 5;
  steep.steps = 2'000'000'000;
  EXPECT_EQ(SmoothingLevel(255, steep), kMaxSmoothingLevel);
  steep.weaknessHigh = 21;
  steep.weaknessLow = 20;
  EXPECT_EQ(SmoothingLevel(21, steep), kMaxSmoothingLevel);
}

TEST(SmoothingLevels, LevelSmoothingClearsEveryLevel) {
  PassImage s = RandomImage(48, 48, 9);
  PassImage b(48, 48, 0);
  PassImage a(48, 48, 0xF8);
  SmoothingLevelSettings settings = DefaultExtractionSettings().levels;
  settings.radius = 2'147'483'647;
  EngineSmoothingLevels(s.view(), b.view(), a.view(), SingularPointList{}, settings);
  int withLevel = 0;
  for (const auto v : a.pixels()) withLevel += (v & kLevelBits) != 0;
  EXPECT_GT(withLevel, 0) << "random pixels have no clear orientation";
  EngineLevelSmooth(s.view(), b.view(), a.view());
  for (const auto v : a.pixels()) EXPECT_EQ(v, 0xF8);
}

TEST(BinaryOrientedSmooth, StraightRidgesStayStraight) {
  PassImage s = testing::Stripes(60, 60, 0);
  EngineBinarizeLocalMean(s.view(), 5);
  const PassImage before(s);
  EngineBinaryOrientedSmooth(s.view(), 12, 2);
  int changed = 0;
  for (int y = 8; y < 52; ++y)
    for (int x = 8; x < 52; ++x) changed += (s.at(x, y) < 128) != (before.at(x, y) < 128);
  EXPECT_LT(changed, 10);
}

}  // namespace
}  // namespace sarn::engine
