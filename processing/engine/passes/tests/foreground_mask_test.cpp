#include "ForegroundMask.h"

#include <gtest/gtest.h>

#include "PassImage.h"

namespace sarn::engine {
namespace {

using testing::PassImage;

TEST(ForegroundMask, NoClearOrientationMasksEverythingWithMeasure255) {
  PassImage b(40, 40, 127);
  PassImage weakness(40, 40, 255);
  EXPECT_EQ(EngineForegroundMask(b.view(), weakness.view(), SingularPointList{}, {16, 196}), 255);
  for (const auto v : b.pixels()) EXPECT_EQ(v, 127 | kBackgroundBit);
}

TEST(ForegroundMask, ClearAreaStaysAndGivesItsMeanWeakness) {
  PassImage b(60, 60, 20);
  PassImage weakness(60, 60, 255);
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 50; ++x) weakness.at(x, y) = 40;
  const int measure = EngineForegroundMask(b.view(), weakness.view(), SingularPointList{}, {4, 196});
  EXPECT_EQ(b.at(30, 30), 20);
  EXPECT_EQ(b.at(0, 0), 20 | kBackgroundBit);
  EXPECT_EQ(b.at(10, 10), 20 | kBackgroundBit) << "a corner of the area sees too few clear pixels";
  EXPECT_EQ(measure, 40);
}

TEST(ForegroundMask, PixelsNearASingularPointAreNeverMasked) {
  PassImage b(64, 64, 10);
  PassImage weakness(64, 64, 255);
  SingularPointList points;
  points.Append({32, 32, 0, 1});
  const int measure = EngineForegroundMask(b.view(), weakness.view(), points, {16, 196});
  EXPECT_EQ(b.at(32, 32), 10);
  EXPECT_EQ(b.at(32 + 15, 32), 10);
  EXPECT_EQ(b.at(32 + 16, 32), 10 | kBackgroundBit);
  EXPECT_EQ(measure, 255);
}

TEST(FillMaskHoles, BorderConnectedBackgroundStaysAndEnclosedBecomesForeground) {
  PassImage map(12, 10, 0);
  for (int y = 0; y < 10; ++y) map.at(0, y) = kBackgroundBit;  // touches the border through the first column
  map.at(1, 4) = kBackgroundBit | 5;                            // connected to it
  for (int y = 4; y < 7; ++y)
    for (int x = 5; x < 8; ++x) map.at(x, y) = kBackgroundBit;  // enclosed by foreground
  EngineFillMaskHoles(map.view());
  EXPECT_EQ(map.at(0, 3), 255);
  EXPECT_EQ(map.at(1, 4), 255);
  EXPECT_EQ(map.at(6, 5), 0);
  EXPECT_EQ(map.at(3, 3), 0);
}

TEST(FillMaskHoles, LargeMaskFillsWithoutRecursion) {
  PassImage map(2048, 2048, kBackgroundBit);
  EngineFillMaskHoles(map.view());
  EXPECT_EQ(map.at(1024, 1024), 255);
}

}  // namespace
}  // namespace sarn::engine
