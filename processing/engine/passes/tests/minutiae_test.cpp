// Minutiae on hand-drawn skeletons: crossing numbers, directions, detection and the filter's stages.
#include <gtest/gtest.h>

#include "MinutiaDetection.h"
#include "MinutiaFilter.h"
#include "RidgeTrace.h"
#include "SkeletonDrawing.h"

namespace sarn::engine {
namespace {

using testing::BlankSkeleton;
using testing::DrawSegment;
using testing::PassImage;

int DirectionDistance(int a, int b) {
  const int d = std::abs(a - b) % 240;
  return std::min(d, 240 - d);
}

TEST(CrossingNumber, EndingRidgeAndFork) {
  PassImage a = BlankSkeleton(20, 20);
  DrawSegment(a, 2, 10, 17, 10);
  DrawSegment(a, 10, 10, 10, 17);
  EXPECT_EQ(EngineCrossingNumber(a.view(), 10, 2), 1);
  EXPECT_EQ(EngineCrossingNumber(a.view(), 10, 5), 2);
  EXPECT_EQ(EngineCrossingNumber(a.view(), 10, 10), 3);
  EXPECT_EQ(EngineCrossingNumber(a.view(), 3, 3), -1);
}

TEST(EndingDirection, PointsIntoItsRidgeAndRestoresTheSkeleton) {
  PassImage a = BlankSkeleton(60, 30);
  DrawSegment(a, 5, 15, 50, 15);
  const PassImage before(a);
  EXPECT_EQ(EngineEndingDirection(a.view(), 15, 5), 0) << "towards +x";
  EXPECT_EQ(EngineEndingDirection(a.view(), 15, 50), 120) << "towards -x";
  EXPECT_EQ(a.pixels(), before.pixels());
  PassImage shortRidge = BlankSkeleton(40, 20);
  DrawSegment(shortRidge, 5, 10, 20, 10);
  EXPECT_EQ(EngineEndingDirection(shortRidge.view(), 10, 5), kRemovedUnusableRidge);
}

TEST(BifurcationDirection, MeanOfTheTwoClosestBranches) {
  // A fork opening to the left: stem to the right, branches up-left and down-left.
  PassImage a = BlankSkeleton(80, 80);
  DrawSegment(a, 40, 40, 75, 40);
  DrawSegment(a, 40, 40, 12, 20);
  DrawSegment(a, 40, 40, 12, 60);
  const PassImage before(a);
  const int direction = EngineBifurcationDirection(a.view(), 40, 40);
  EXPECT_LE(DirectionDistance(direction, 120), 4) << direction;
  EXPECT_EQ(a.pixels(), before.pixels());

  PassImage stub = BlankSkeleton(80, 80);
  DrawSegment(stub, 40, 40, 75, 40);
  DrawSegment(stub, 40, 40, 12, 40);
  DrawSegment(stub, 40, 40, 40, 45);  // a branch of 5 pixels
  EXPECT_EQ(EngineBifurcationDirection(stub.view(), 40, 40), kRemovedShortBranch);
}

TEST(DetectMinutiae, EmptyAndShortRidges) {
  PassImage b(60, 40, 30);
  MinutiaList list;
  PassImage empty = BlankSkeleton(60, 40);
  EngineDetectMinutiae(empty.view(), b.view(), list);
  EXPECT_EQ(list.Count(), 0);

  PassImage a = BlankSkeleton(60, 40);
  DrawSegment(a, 20, 20, 35, 20);
  EngineDetectMinutiae(a.view(), b.view(), list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.direction[0], kRemovedUnusableRidge);
  EXPECT_EQ(list.direction[1], kRemovedUnusableRidge);
  EngineCompactMinutiae(list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(DetectMinutiae, StopsAtTheListsCapacity) {
  PassImage a = BlankSkeleton(400, 400);
  for (int y = 4; y < 396; y += 4)
    for (int x = 4; x < 396; x += 6) DrawSegment(a, x, y, x + 2, y);
  PassImage b(400, 400, 30);
  MinutiaList list;
  EngineDetectMinutiae(a.view(), b.view(), list);
  EXPECT_EQ(list.Count(), kEngineMaxMinutiae);
}

TEST(DetectMinutiae, MaskedPixelsAreSkipped) {
  PassImage a = BlankSkeleton(80, 40);
  DrawSegment(a, 10, 20, 70, 20);
  PassImage b(80, 40, 30 | kBackgroundBit);
  MinutiaList list;
  EngineDetectMinutiae(a.view(), b.view(), list);
  EXPECT_EQ(list.Count(), 0);
}

MinutiaList ListOf(std::initializer_list<EngineMinutia> minutiae) {
  MinutiaList list;
  for (const EngineMinutia& m : minutiae) list.Append(m);
  return list;
}

// The filter's settings of a new context, on an image that is not known to be good.
MinutiaFilterSettings DefaultFilterSettings() { return {DefaultExtractionSettings().oppositePairFilter, false}; }

TEST(FilterMinutiae, BorderAndBackground) {
  PassImage b(100, 100, 30);
  b.at(70, 70) = 30 | kBackgroundBit;
  MinutiaList list = ListOf({{50, 50, 10, 0, 0}, {9, 50, 10, 0, 0}, {50, 90, 10, 0, 0}, {62, 62, 10, 0, 0}});
  EngineFilterMinutiae(ConstRowView{}, b.view(), list, DefaultFilterSettings());
  EXPECT_EQ(list.direction[0], 10);
  EXPECT_EQ(list.direction[1], kRemovedNearBackground);
  EXPECT_EQ(list.direction[2], kRemovedNearBackground);
  EXPECT_EQ(list.direction[3], kRemovedNearBackground) << "a masked pixel in its 21 x 21 square";
}

TEST(FilterMinutiae, OppositeBifurcationsOnlyWithThePairSwitch) {
  PassImage b(100, 100, 30);
  for (const bool pairs : {true, false}) {
    MinutiaList list = ListOf({{50, 50, 30, 1, 0}, {53, 54, 30 + 120 + 15, 1, 0}});  // 5 pixels, 22.5 degrees off
    MinutiaFilterSettings settings = DefaultFilterSettings();
    settings.removeOppositePairs = pairs;
    EngineFilterMinutiae(ConstRowView{}, b.view(), list, settings);
    EXPECT_EQ(list.direction[0] < 0, pairs);
    EXPECT_EQ(list.direction[1] < 0, pairs);
  }
}

TEST(FilterMinutiae, CrowdingRemovesAPointWithSixCloseNeighbours) {
  PassImage b(200, 200, 30);
  for (const int neighbours : {5, 6}) {
    MinutiaList list;
    list.Append({100, 100, 10, 0, 0});
    for (int i = 0; i < neighbours; ++i) list.Append({100 + 2 * (i + 1), 100 + (i % 2), 10, 0, 0});
    MinutiaFilterSettings settings = DefaultFilterSettings();
    settings.removeOppositePairs = false;
    EngineFilterMinutiae(ConstRowView{}, b.view(), list, settings);
    EXPECT_EQ(list.direction[0] < 0, neighbours == 6) << neighbours;
  }
}

TEST(FilterMinutiae, LowContrastPatchesGoOnGoodImagesOnly) {
  PassImage b(100, 100, 30);
  PassImage flat(100, 100, 128);
  MinutiaList list = ListOf({{50, 50, 10, 0, 0}});
  MinutiaFilterSettings settings = DefaultFilterSettings();
  EngineFilterMinutiae(flat.view(), b.view(), list, settings);
  EXPECT_EQ(list.direction[0], 10);
  settings.goodImage = true;
  EngineFilterMinutiae(flat.view(), b.view(), list, settings);
  EXPECT_EQ(list.direction[0], kRemovedLowContrast);

  PassImage ridges = testing::Stripes(100, 100, 0);  // ridges along the minutia, crossed by the patch rows
  MinutiaList kept = ListOf({{50, 50, 0, 0, 0}});
  EngineFilterMinutiae(ridges.view(), b.view(), kept, settings);
  EXPECT_EQ(kept.direction[0], 0);
}

TEST(CompactMinutiae, KeepsTheOrderOfTheRest) {
  MinutiaList list = ListOf({{1, 1, 5, 0, 0}, {2, 2, -15, 0, 0}, {3, 3, 7, 1, 0}, {4, 4, -1, 0, 0}});
  EngineCompactMinutiae(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.x[0], 1);
  EXPECT_EQ(list.x[1], 3);
  EXPECT_EQ(list.type[1], 1);
}

TEST(OrientationDisturbance, UniformIsZeroAndPerpendicularIsHigh) {
  PassImage b(40, 40, 20);
  EXPECT_EQ(EngineOrientationDisturbance(b.view(), 20, 20, 10), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) b.at(x, y) = 80;
  const int disturbance = EngineOrientationDisturbance(b.view(), 20, 20, 10);
  EXPECT_GT(disturbance, 100);
  EXPECT_LE(disturbance, 255);
  b.at(20, 20) = 127;
  EXPECT_EQ(EngineOrientationDisturbance(b.view(), 20, 20, 10), 0);
}

}  // namespace
}  // namespace sarn::engine
