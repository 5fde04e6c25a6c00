#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fpgen/patterns.h"

namespace fpgen::patterns {
namespace {

// Smallest difference of two orientations, degrees in [0, 90].
double OrientationDifference(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 180.0);
  return std::min(d, 180.0 - d);
}

// Counts dark runs (below the mean) along the segment from (x0, y0) to (x1, y1), one sample a pixel.
int RidgesAlong(const Image& image, double x0, double y0, double x1, double y1) {
  const int steps = static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0)));
  int ridges = 0;
  bool inRidge = false;
  for (int i = 0; i <= steps; ++i) {
    const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps));
    const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps));
    const bool dark = image.at(x, y) < 128;
    ridges += dark && !inRidge;
    inRidge = dark;
  }
  return ridges;
}

// Winding of the orientation around a circle, in half turns: +1 for a core, -1 for a delta, 0 elsewhere.
double PoincareHalfTurns(const PhaseField& field, double cx, double cy, double radius) {
  constexpr int kSteps = 72;
  double total = 0.0;
  double previous = field.OrientationDegrees(cx + radius, cy);
  for (int i = 1; i <= kSteps; ++i) {
    const double t = 2.0 * std::numbers::pi * i / kSteps;
    const double current = field.OrientationDegrees(cx + radius * std::cos(t), cy + radius * std::sin(t));
    double step = current - previous;
    step -= 180.0 * std::round(step / 180.0);
    total += step;
    previous = current;
  }
  return total / 180.0;
}

struct StripesCase {
  double orientation;
  double period;
};

class StripesTest : public ::testing::TestWithParam<StripesCase> {};

TEST_P(StripesTest, OrientationAndPeriodAreWhatWasAsked) {
  const auto [orientation, period] = GetParam();
  const StripesField field(orientation, period);
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(10, 20), orientation), 0.0, 1e-9);
  EXPECT_NEAR(field.PeriodPixels(10, 20), period, 1e-9);
  const Image image = Stripes(200, 200, orientation, period);
  // Across the ridges, 120 pixels from the centre, along the normal.
  const double normal = (orientation + 90.0) * std::numbers::pi / 180.0;
  const double dx = 60 * std::cos(normal), dy = 60 * std::sin(normal);
  const int ridges = RidgesAlong(image, 100 - dx, 100 - dy, 100 + dx, 100 + dy);
  EXPECT_NEAR(ridges, 120.0 / period, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Angles, StripesTest,
                         ::testing::Values(StripesCase{0, 8}, StripesCase{30, 9}, StripesCase{90, 10},
                                           StripesCase{135, 11}, StripesCase{170, 6}));

TEST(Stripes, ZeroDegreesIsHorizontalAndRidgeThroughOrigin) {
  const Image image = Stripes(40, 40, 0.0, 10.0);
  EXPECT_LT(image.at(17, 0), 40);    // ridge centre on row 0
  EXPECT_GT(image.at(17, 5), 215);   // valley half a period down
  EXPECT_EQ(image.at(3, 10), image.at(33, 10));
}

TEST(Rings, CentreIsDarkAndRingsAreRound) {
  const RingsField field(50, 60, 9.0);
  const Image image = Render(field, 120, 120);
  EXPECT_LT(image.at(50, 60), 40);
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(80, 60), 90.0), 0.0, 1e-9);
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(50, 90), 0.0), 0.0, 1e-9);
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(70, 80), 135.0), 0.0, 1e-9);
  EXPECT_NEAR(PoincareHalfTurns(field, 50, 60, 20), 2.0, 1e-6);
}

TEST(Core, IsALoopOfIndexOneHalfWithAnEvenPeriod) {
  const CoreField field(100, 100, 9.0, 0.0);
  EXPECT_NEAR(PoincareHalfTurns(field, 100, 100, 15), 1.0, 1e-6);
  EXPECT_NEAR(PoincareHalfTurns(field, 150, 100, 15), 0.0, 1e-6);
  for (const auto& [x, y] : {std::pair{150.0, 130.0}, {60.0, 100.0}, {100.0, 40.0}, {130.0, 70.0}}) {
    EXPECT_NEAR(field.PeriodPixels(x, y), 9.0, 1e-9);
  }
  // Opening to the right: ridges there run horizontally; left of the core they wrap around it.
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(160, 120), 0.0), 0.0, 1e-9);
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(60, 100), 90.0), 0.0, 1e-9);
  const Image image = Render(field, 200, 200);
  EXPECT_GT(image.at(150, 100), 200);  // a valley runs into the core
  EXPECT_EQ(RidgesAlong(image, 60, 100, 95, 100), RidgesAlong(image, 100, 60, 100, 95));
}

TEST(Core, OpeningDirectionTurnsThePattern) {
  const CoreField down(100, 100, 9.0, 90.0);
  EXPECT_NEAR(OrientationDifference(down.OrientationDegrees(120, 160), 90.0), 0.0, 1e-9);
  EXPECT_NEAR(PoincareHalfTurns(down, 100, 100, 15), 1.0, 1e-6);
}

TEST(Delta, HasIndexMinusOneHalfAndAReasonablePeriod) {
  const DeltaField field(100, 100, 9.0);
  EXPECT_NEAR(PoincareHalfTurns(field, 100, 100, 15), -1.0, 1e-6);
  EXPECT_NEAR(PoincareHalfTurns(field, 100, 100, 40), -1.0, 1e-6);
  EXPECT_NEAR(PoincareHalfTurns(field, 40, 40, 15), 0.0, 1e-6);
  for (int a = 0; a < 360; a += 10) {
    const double t = a * std::numbers::pi / 180.0;
    const double period = field.PeriodPixels(100 + 30 * std::cos(t), 100 + 30 * std::sin(t));
    EXPECT_GT(period, 8.9);
    EXPECT_LT(period, 11.0);
  }
  // Along an arm (straight down by default) the ridges follow the arm.
  EXPECT_NEAR(OrientationDifference(field.OrientationDegrees(104, 150), 90.0), 0.0, 1e-3);
}

TEST(OrientationMap, MatchesTheFieldPixelByPixel) {
  const CoreField field(20, 15, 8.0, 45.0);
  const auto map = OrientationMap(field, 40, 30);
  ASSERT_EQ(map.size(), 1200u);
  EXPECT_DOUBLE_EQ(map[7 * 40 + 33], field.OrientationDegrees(33, 7));
  for (double value : map) {
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 180.0);
  }
  EXPECT_TRUE(OrientationMap(field, 0, 5).empty());
}

}  // namespace
}  // namespace fpgen::patterns
