// Skeleton repair on hand-drawn skeletons: bridged gaps, junction records and the junction repairs.
#include <gtest/gtest.h>

#include "RidgeTrace.h"
#include "SkeletonDrawing.h"
#include "SkeletonRepair.h"

namespace sarn::engine {
namespace {

using testing::BlankSkeleton;
using testing::DrawSegment;
using testing::PassImage;
using testing::RidgePixels;

PassImage Unmasked(int width, int height) { return PassImage(width, height, 30); }

TEST(LineBlocked, RidgeAfterTheStartBlocksAndTheEndDoesNot) {
  PassImage a = BlankSkeleton(20, 20);
  a.at(2, 2) = 0;
  a.at(10, 2) = 0;
  EXPECT_FALSE(EngineLineBlocked({2, 2}, {10, 2}, a.view()));
  a.at(6, 2) = 0;
  EXPECT_TRUE(EngineLineBlocked({2, 2}, {10, 2}, a.view()));
  EXPECT_TRUE(EngineLineBlocked({4, 4}, {4, 4}, a.view()));
}

TEST(DrawLine, IncludesBothEnds) {
  PassImage a = BlankSkeleton(20, 20);
  EngineDrawLine({2, 3}, {9, 6}, a.view());
  EXPECT_EQ(a.at(2, 3), 0);
  EXPECT_EQ(a.at(9, 6), 0);
  EXPECT_EQ(RidgePixels(a), 8);
}

TEST(BridgeGaps, FacingEndsInLineAreJoined) {
  PassImage a = BlankSkeleton(80, 40);
  DrawSegment(a, 5, 20, 30, 20);
  DrawSegment(a, 40, 20, 70, 20);
  PassImage b = Unmasked(80, 40);
  EngineBridgeGaps(a.view(), b.view());
  for (int x = 5; x <= 70; ++x) EXPECT_EQ(a.at(x, 20), 0) << x;
}

TEST(BridgeGaps, EndTurnedMoreThanFifteenDegreesIsNotJoined) {
  PassImage a = BlankSkeleton(80, 60);
  DrawSegment(a, 5, 30, 30, 30);
  DrawSegment(a, 40, 30, 66, 45);  // about 30 degrees away from straight ahead
  const PassImage before(a);
  PassImage b = Unmasked(80, 60);
  EngineBridgeGaps(a.view(), b.view());
  EXPECT_EQ(a.pixels(), before.pixels());
}

TEST(BridgeGaps, EndsTooFarApartOrTooShortStay) {
  PassImage a = BlankSkeleton(90, 40);
  DrawSegment(a, 5, 20, 30, 20);
  DrawSegment(a, 47, 20, 80, 20);  // 17 pixels apart
  DrawSegment(a, 5, 30, 7, 30);    // a stub of 3 pixels
  const PassImage before(a);
  PassImage b = Unmasked(90, 40);
  EngineBridgeGaps(a.view(), b.view());
  EXPECT_EQ(a.pixels(), before.pixels());
}

TEST(TraceBranches, TrueJunctionHasThreeBranchesAndPlainRidgeTwo) {
  PassImage a = BlankSkeleton(80, 80);
  DrawSegment(a, 10, 40, 70, 40);
  DrawSegment(a, 40, 40, 40, 70);
  const PassImage before(a);
  const JunctionRecord t = EngineTraceBranches(a.view(), {40, 40}, true);
  EXPECT_EQ(t.branchCount, 3);
  EXPECT_EQ(a.pixels(), before.pixels()) << "restore flag set";
  for (const JunctionBranch& branch : t.branches) EXPECT_EQ(branch.end, kBranchRanOut);

  const JunctionRecord plain = EngineTraceBranches(a.view(), {20, 40}, true);
  EXPECT_EQ(plain.branchCount, 2);
  EXPECT_EQ(plain.angles[0], kNoAngle);
  EXPECT_EQ(a.pixels(), before.pixels());
}

TEST(TraceBranches, BranchIntoTheBorderBandRunsOut) {
  PassImage a = BlankSkeleton(40, 40);
  DrawSegment(a, 20, 20, 20, 0);
  DrawSegment(a, 20, 20, 39, 20);
  DrawSegment(a, 20, 20, 1, 39);
  const JunctionRecord r = EngineTraceBranches(a.view(), {20, 20}, false);
  ASSERT_EQ(r.branchCount, 3);
  for (const JunctionBranch& branch : r.branches) EXPECT_EQ(branch.end, kBranchRanOut);
  EXPECT_EQ(a.at(20, 20), 255) << "without the restore flag the branches stay erased";
}

TEST(JunctionShape, TAndYFromTheirAngles) {
  JunctionRecord t;
  t.angles = {60, 120, 60};
  EXPECT_EQ(EngineJunctionShape(t), 1);
  JunctionRecord y;
  y.angles = {80, 80, 80};
  EXPECT_EQ(EngineJunctionShape(y), -1);
  y.angles = {100, 70, 70};
  EXPECT_EQ(EngineJunctionShape(y), 2);
}

TEST(RepairJunctions, NothingToRepairLeavesTheSkeleton) {
  PassImage a = BlankSkeleton(100, 100);
  DrawSegment(a, 10, 50, 90, 50);
  DrawSegment(a, 50, 50, 50, 90);
  DrawSegment(a, 10, 20, 90, 25);
  const PassImage before(a);
  PassImage b = Unmasked(100, 100);
  EngineRepairJunctions(a.view(), b.view());
  EXPECT_EQ(a.pixels(), before.pixels());
}

TEST(RepairJunctions, ShortBarBetweenTwoYForksIsRemoved) {
  // Two Y forks back to back, joined by a horizontal bar of 10 pixels; each fork's arms leave at 105 degrees
  // from the bar.
  PassImage a = BlankSkeleton(120, 100);
  DrawSegment(a, 55, 50, 65, 50);
  DrawSegment(a, 55, 50, 48, 74);
  DrawSegment(a, 55, 50, 48, 26);
  DrawSegment(a, 65, 50, 72, 74);
  DrawSegment(a, 65, 50, 72, 26);
  PassImage b = Unmasked(120, 100);
  EngineRepairJunctions(a.view(), b.view());
  EXPECT_EQ(a.at(60, 50), 255) << "the bar's middle is gone";
  for (const auto& [x, y] : {std::pair{48, 74}, {48, 26}, {72, 74}, {72, 26}, {55, 50}, {65, 50}}) {
    EXPECT_EQ(a.at(x, y), 0) << "the forks stay: " << x << "," << y;
  }
}

TEST(RepairJunctions, BarAtRightAnglesToStraightRidgesStays) {
  PassImage a = BlankSkeleton(100, 100);
  DrawSegment(a, 20, 40, 80, 40);
  DrawSegment(a, 20, 52, 80, 52);
  DrawSegment(a, 50, 40, 50, 52);
  const PassImage before(a);
  PassImage b = Unmasked(100, 100);
  EngineRepairJunctions(a.view(), b.view());
  EXPECT_EQ(a.pixels(), before.pixels());
}

TEST(RepairJunctions, LoopLosesItsLongerSide) {
  PassImage a = BlankSkeleton(120, 100);
  DrawSegment(a, 20, 50, 40, 50);   // tail into the left junction
  DrawSegment(a, 40, 50, 60, 44);   // short side of the loop
  DrawSegment(a, 60, 44, 80, 50);
  DrawSegment(a, 40, 50, 60, 62);   // long side
  DrawSegment(a, 60, 62, 80, 50);
  DrawSegment(a, 80, 50, 100, 50);  // tail out of the right junction
  PassImage b = Unmasked(120, 100);
  EngineRepairJunctions(a.view(), b.view());
  EXPECT_EQ(a.at(60, 44), 0) << "the shorter side stays";
  EXPECT_EQ(a.at(30, 50), 0);
}

TEST(RepairJunctions, SmallTriangleBecomesAStarFromItsCentre) {
  PassImage a = BlankSkeleton(110, 110);
  DrawSegment(a, 50, 56, 60, 56);  // the triangle's sides, about 10 pixels each
  DrawSegment(a, 50, 56, 55, 47);
  DrawSegment(a, 60, 56, 55, 47);
  DrawSegment(a, 50, 56, 30, 76);  // a tail out of each corner
  DrawSegment(a, 60, 56, 80, 76);
  DrawSegment(a, 55, 47, 55, 25);
  PassImage b = Unmasked(110, 110);
  EngineRepairJunctions(a.view(), b.view());
  EXPECT_EQ(a.at(55, 56), 255) << "the bottom side is gone";
  EXPECT_EQ(a.at(55, 53), 0) << "the centre joins the three lines";
  EXPECT_EQ(a.at(30, 76), 0);
  EXPECT_EQ(a.at(80, 76), 0);
  EXPECT_EQ(a.at(55, 25), 0);
}

}  // namespace
}  // namespace sarn::engine
