// Block and pixel orientation on ridge patterns of known direction, and the estimator's corner cases.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BlockOrientation.h"
#include "BlockTestMaps.h"
#include "engine/EnginePassFunctions.h"
#include "OrientationEstimator.h"
#include "OrientationField.h"
#include "PassImage.h"

namespace sarn::engine {
namespace {

using testing::PassImage;
using testing::Stripes;

int CodeDistance(int a, int b) {
  const int d = std::abs(a - b) % 120;
  return std::min(d, 120 - d);
}

TEST(OrientationEstimator, FlatSumsGiveNoOrientation) {
  const OrientationEstimate e = EstimateOrientation({0, 0, 0, 0});
  EXPECT_EQ(e.code, kFlatCode);
  EXPECT_EQ(e.weakness, 255);
}

TEST(OrientationEstimator, CodesNearTheWrapComeBackToZero) {
  // The pair (D3, D0) wins at code 105 and the correction of +15 reaches 120, which is code 0.
  EXPECT_EQ(EstimateOrientation({0, 50, 100, 50}).code, 0);
  // The same sums turned by 90 degrees give the vertical code.
  EXPECT_EQ(EstimateOrientation({100, 50, 0, 50}).code, 60);
  // Pair (D0, D1) at code 15, corrected by -12.
  EXPECT_EQ(EstimateOrientation({0, 40, 100, 60}).code, 3);
}

TEST(OrientationEstimator, FlatThresholdKeepsTheCodeButDropsTheWeakness) {
  const OrientationEstimate sharp = EstimateOrientation({10, 60, 100, 60});
  const OrientationEstimate flat = EstimateOrientation({10, 60, 100, 60}, 100);
  EXPECT_EQ(flat.code, sharp.code);
  EXPECT_LT(sharp.weakness, 255);
  EXPECT_EQ(flat.weakness, 255);
}

TEST(PixelOrientation, EveryCodeAndRidgePeriodWithinTwoCodes) {
  for (int code = 0; code < 120; ++code) {
    for (const double period : {8.0, 9.0, 10.0, 11.0, 12.0}) {
      PassImage grey = Stripes(64, 64, code, period);
      PassImage codes(64, 64);
      PassImage weakness(64, 64);
      EnginePixelOrientation(grey.view(), 12, 19, codes.view(), weakness.view());
      for (const auto& [x, y] : {std::pair{32, 32}, {20, 40}, {44, 24}}) {
        ASSERT_LE(CodeDistance(codes.at(x, y), code), 2) << "code " << code << " period " << period << " got "
                                                         << int(codes.at(x, y));
        ASSERT_LT(weakness.at(x, y), 128);
      }
    }
  }
}

TEST(BlockOrientation, HorizontalVerticalAndDiagonalStripes) {
  struct Case {
    int code;
  } cases[] = {{0}, {60}, {30}, {90}};
  for (const Case& c : cases) {
    PassImage grey = Stripes(128, 128, c.code);
    auto maps = testing::MapsFor(128, 128);
    EngineBlockOrientation(grey.view(), 17, maps.codes, maps.weakness);
    for (int by = 1; by < maps.rows() - 1; ++by)
      for (int bx = 1; bx < maps.cols() - 1; ++bx)
        ASSERT_LE(CodeDistance(maps.codes.at(bx, by), c.code), 2) << "code " << c.code << " block " << bx << "," << by;
  }
}

TEST(BlockOrientation, UniformImageIsFlatAndMaskedEverywhere) {
  PassImage grey(64, 48, 90);
  auto maps = testing::MapsFor(64, 48);
  ASSERT_EQ(maps.cols(), 4);
  ASSERT_EQ(maps.rows(), 3);
  EngineBlockOrientation(grey.view(), 17, maps.codes, maps.weakness);
  for (int by = 0; by < 3; ++by) {
    for (int bx = 0; bx < 4; ++bx) {
      EXPECT_EQ(maps.codes.at(bx, by), kFlatCode);
      EXPECT_EQ(maps.weakness.at(bx, by), 255);
    }
  }
  EngineMaskWeakBlocks(maps.codes, maps.weakness, 207);
  for (int by = 0; by < 3; ++by)
    for (int bx = 0; bx < 4; ++bx) EXPECT_EQ(maps.codes.at(bx, by), kBackgroundBlock);

  PassImage codes(64, 48);
  EngineOrientationField(DefaultExtractionSettings().orientationField, grey.view(), codes.view());
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(codes.at(x, y), kFlatCode);
      ASSERT_EQ(grey.at(x, y), 255) << "the weakness replaces the grey image";
    }
  }
}

TEST(BlockOrientation, GridIsWholeBlocksOnly) {
  const BlockGridSize one = EngineBlockGrid(16, 16);
  EXPECT_EQ(one.columns, 1);
  EXPECT_EQ(one.rows, 1);
  const BlockGridSize big = EngineBlockGrid(2047, 2048);
  EXPECT_EQ(big.columns, 127);
  EXPECT_EQ(big.rows, 128);
}

TEST(OrientationField, SeparateRadiiAndSquaredDifferencesStillFollowTheRidges) {
  PassImage a = Stripes(80, 80, 45);
  PassImage b(80, 80);
  OrientationFieldSettings settings = DefaultExtractionSettings().orientationField;
  settings.weaknessRadius = 6;
  settings.squaredDifferences = true;
  EngineOrientationField(settings, a.view(), b.view());
  EXPECT_LE(CodeDistance(b.at(40, 40), 45), 3);
  EXPECT_LT(a.at(40, 40), 128);
}

}  // namespace
}  // namespace sarn::engine
