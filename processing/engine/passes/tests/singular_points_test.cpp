// Poincare index, block singular points, their clusters in pixels, and the straight walk they use.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "BlockOrientation.h"
#include "BlockTestMaps.h"
#include "engine/EnginePassFunctions.h"
#include "BlockSingularPoints.h"
#include "OrientationEstimator.h"
#include "PassImage.h"
#include "SingularPoints.h"
#include "StraightWalk.h"
#include "OrientationField.h"

namespace sarn::engine {
namespace {

using testing::PassImage;

// The OrientationCode of an ideal core (+1) or delta (-1) field at (x, y) around (cx, cy).
int SingularFieldCode(int type, double x, double y, double cx, double cy) {
  const double phi = std::atan2(y - cy, x - cx) * 180.0 / M_PI;
  double theta = type * phi / 2.0;
  theta = std::fmod(theta + 360.0, 180.0);
  return static_cast<int>(std::lround(theta / 1.5)) % 120;
}

BlockMap SingularBlockField(int cols, int rows, int type, double cx, double cy) {
  BlockMap maps = testing::MapsFor(cols * 16, rows * 16).codes;
  for (int by = 0; by < rows; ++by)
    for (int bx = 0; bx < cols; ++bx) maps.at(bx, by) = static_cast<std::uint8_t>(SingularFieldCode(type, bx, by, cx, cy));
  return maps;
}

TEST(PoincareIndex, CoreDeltaAndPlainRings) {
  std::array<std::uint8_t, 8> core{}, delta{}, plain{};
  const int ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  for (int i = 0; i < 8; ++i) {
    core[i] = static_cast<std::uint8_t>(SingularFieldCode(1, ring[i][0], ring[i][1], 0, 0));
    delta[i] = static_cast<std::uint8_t>(SingularFieldCode(-1, ring[i][0], ring[i][1], 0, 0));
    plain[i] = 40;
  }
  EXPECT_EQ(EnginePoincareIndex(core), 1);
  EXPECT_EQ(EnginePoincareIndex(delta), -1);
  EXPECT_EQ(EnginePoincareIndex(plain), 0);
}

TEST(BlockSingularPoints, CoreAndDeltaBlocksAreFoundWhereThePatternTurns) {
  struct Case {
    int type;
  } cases[] = {{1}, {-1}};
  for (const Case& c : cases) {
    const BlockMap maps = SingularBlockField(12, 12, c.type, 5.5, 5.5);
    SingularPointList points;
    EngineBlockSingularPoints(maps, points);
    ASSERT_GE(points.Count(), 1) << "type " << c.type;
    for (int i = 0; i < points.Count(); ++i) {
      EXPECT_EQ(points.type[i], c.type);
      EXPECT_EQ(points.direction[i], kUnknownDirection);
      EXPECT_NEAR(points.x[i], 5.5, 1.0);
      EXPECT_NEAR(points.y[i], 5.5, 1.0);
    }
  }
}

TEST(BlockSingularPoints, OneBlockGridAndBackgroundRingsGiveNothing) {
  SingularPointList points;
  points.Append({1, 1, 0, 1});
  EngineBlockSingularPoints(testing::MapsFor(16, 16).codes, points);
  EXPECT_EQ(points.Count(), 0);

  BlockMap maps = SingularBlockField(12, 12, 1, 5.5, 5.5);
  maps.at(4, 3) = kBackgroundBlock;  // on the second ring of the core blocks above it
  maps.at(7, 7) = kBackgroundBlock;
  maps.at(4, 7) = kBackgroundBlock;
  maps.at(7, 4) = kBackgroundBlock;
  EngineBlockSingularPoints(maps, points);
  EXPECT_EQ(points.Count(), 0);
}

TEST(BlockSingularPoints, ListKeepsSixtyFourPointsAtMost) {
  // A core in the middle of every 5 x 5 tile of a large grid: far more than 64 blocks qualify.
  BlockMap maps = testing::MapsFor(80 * 16, 80 * 16).codes;
  for (int by = 0; by < 80; ++by)
    for (int bx = 0; bx < 80; ++bx)
      maps.at(bx, by) = static_cast<std::uint8_t>(SingularFieldCode(1, bx % 5, by % 5, 2, 2));
  SingularPointList points;
  EngineBlockSingularPoints(maps, points);
  ASSERT_EQ(points.Count(), kEngineMaxSingularPoints);
  EXPECT_EQ(points.x[0], 2);
  EXPECT_EQ(points.y[0], 2);
  for (int i = 1; i < points.Count(); ++i) {
    EXPECT_TRUE(points.y[i] > points.y[i - 1] || (points.y[i] == points.y[i - 1] && points.x[i] > points.x[i - 1]))
        << "kept in row-major order, later ones dropped";
  }
  EXPECT_LT(points.y[kEngineMaxSingularPoints - 1], 77);
}

// An orientation field of pixels holding a core or delta at a given point.
PassImage SingularPixelField(int size, int type, double cx, double cy) {
  PassImage b(size, size);
  b.Fill([&](int x, int y) { return SingularFieldCode(type, x, y, cx, cy); });
  return b;
}

TEST(LocateSingularPoints, AdjacentCoreBlocksFormOnePointNearTheCore) {
  PassImage b = SingularPixelField(160, 1, 80.0, 72.0);
  SingularPointList blocks;
  blocks.Append({4, 4, kUnknownDirection, 1});
  blocks.Append({5, 4, kUnknownDirection, 1});
  SingularPointList pixels;
  EngineLocateSingularPoints(b.view(), blocks, pixels);
  ASSERT_EQ(pixels.Count(), 1);
  EXPECT_EQ(pixels.type[0], 1);
  EXPECT_NEAR(pixels.x[0], 80, 3);
  EXPECT_NEAR(pixels.y[0], 72, 3);
  EXPECT_GE(pixels.direction[0], 0);
  EXPECT_LT(pixels.direction[0], 240);
  EXPECT_EQ(blocks.Count(), 0);
}

TEST(LocateSingularPoints, CoreNextToDeltaGivesNothingAndFarPointsStaySeparate) {
  PassImage b = SingularPixelField(200, 1, 100.0, 100.0);
  SingularPointList mixed;
  mixed.Append({6, 6, kUnknownDirection, 1});
  mixed.Append({6, 7, kUnknownDirection, -1});
  SingularPointList pixels;
  EngineLocateSingularPoints(b.view(), mixed, pixels);
  EXPECT_EQ(pixels.Count(), 0);

  SingularPointList apart;
  apart.Append({2, 2, kUnknownDirection, 1});
  apart.Append({8, 8, kUnknownDirection, 1});
  EngineLocateSingularPoints(b.view(), apart, pixels);
  EXPECT_EQ(pixels.Count(), 2);
}

TEST(NearSingularPoint, StrictlyCloserThanTheRadius) {
  SingularPointList points;
  points.Append({100, 100, 0, 1});
  EXPECT_TRUE(EngineNearSingularPoint(points, 100, 115, 16));
  EXPECT_FALSE(EngineNearSingularPoint(points, 100, 116, 16));
  EXPECT_FALSE(EngineNearSingularPoint(SingularPointList{}, 0, 0, 16));
}

TEST(OrientationDeviation, ZeroOnUniformAndFlatCodes) {
  PassImage b(20, 20, 30);
  EXPECT_EQ(EngineOrientationDeviation(b.view(), 10, 10), 0);
  b.at(10, 10) = 127;
  EXPECT_EQ(EngineOrientationDeviation(b.view(), 10, 10), 0);
  b.at(10, 10) = 90;  // 60 away from all 24 neighbours
  EXPECT_EQ(EngineOrientationDeviation(b.view(), 10, 10), 24 * 60);
  b.at(0, 0) = 119;
  b.at(1, 0) = 0;  // one code apart across the wrap; the others 89 apart, folded to 31
  EXPECT_EQ(EngineOrientationDeviation(b.view(), 0, 0), 1 + 7 * 31);
}

TEST(StraightWalk, VisitsFromTheStartUpToButNotTheEnd) {
  std::vector<std::pair<int, int>> visited;
  WalkStraight(0, 0, 4, 2, [&](int x, int y) { visited.emplace_back(x, y); });
  // The error term reaches 50 at the first step, so the shorter coordinate moves at once.
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 1}, {2, 1}, {3, 2}};
  EXPECT_EQ(visited, expected);

  visited.clear();
  WalkStraight(3, 3, 0, 0, [&](int x, int y) { visited.emplace_back(x, y); });
  const std::vector<std::pair<int, int>> diagonal = {{3, 3}, {2, 2}, {1, 1}};
  EXPECT_EQ(visited, diagonal) << "equal axes step along y and keep the diagonal";

  visited.clear();
  WalkStraight(5, 5, 5, 5, [&](int x, int y) { visited.emplace_back(x, y); });
  EXPECT_TRUE(visited.empty());
}

}  // namespace
}  // namespace sarn::engine

namespace sarn::engine {
namespace {

// The block and pixel passes in the extraction run's order, on a rendered core or delta.
SingularPointList FindSingularPoints(const PassImage& grey) {
  auto maps = testing::MapsFor(grey.width(), grey.height());
  EngineBlockOrientation(grey.view(), 17, maps.codes, maps.weakness);
  EngineMaskWeakBlocks(maps.codes, maps.weakness, 207);
  SingularPointList blocks;
  EngineBlockSingularPoints(maps.codes, blocks);
  PassImage a(grey);
  PassImage b(grey.width(), grey.height());
  EnginePixelOrientation(a.view(), 12, 19, b.view(), a.view());
  SingularPointList pixels;
  EngineLocateSingularPoints(b.view(), blocks, pixels);
  return pixels;
}

TEST(SingularPointsOnRidges, RenderedCoreAndDeltaAreFoundWithinSixteenPixels) {
  struct Case {
    const char* name;
    fpgen::GreyImage image;
    int type;
  } cases[] = {
      {"core", fpgen::patterns::Core(224, 224, 112, 104, 9.0, 90.0), kSingularCore},
      {"delta", fpgen::patterns::Delta(224, 224, 110, 116, 9.0), kSingularDelta},
  };
  for (const Case& c : cases) {
    const SingularPointList found = FindSingularPoints(testing::FromPattern(c.image));
    ASSERT_EQ(found.Count(), 1) << c.name;
    EXPECT_EQ(found.type[0], c.type) << c.name;
    const double cx = c.type == kSingularCore ? 112 : 110;
    const double cy = c.type == kSingularCore ? 104 : 116;
    EXPECT_LT(std::hypot(found.x[0] - cx, found.y[0] - cy), 16.0) << c.name << " at " << found.x[0] << "," << found.y[0];
  }
}

TEST(SingularPointsOnRidges, StraightRidgesHaveNone) {
  EXPECT_EQ(FindSingularPoints(testing::Stripes(224, 224, 20)).Count(), 0);
}

}  // namespace
}  // namespace sarn::engine
