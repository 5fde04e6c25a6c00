#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fpgen/patterns.h"

namespace fpgen::patterns {
namespace {

constexpr double kPeriod = 10.0;

// The unit direction in the image frame (y down) of an ISO angle (counter-clockwise, y up).
Vector2 ImageDirection(double isoDegrees) {
  const double t = isoDegrees * std::numbers::pi / 180.0;
  return {std::cos(t), -std::sin(t)};
}

bool DarkAt(const PhaseField& field, double x, double y) { return std::cos(field.Phase(x, y)) > 0.0; }

// Ridges crossed (phase turns over 2 pi) along a segment of `halfLength` each side of (x, y), across the flow
// of stripes with orientation `orientation`.
double RidgesAcross(const PhaseField& field, double x, double y, double orientation, double halfLength) {
  const double normal = (orientation + 90.0) * std::numbers::pi / 180.0;
  const Vector2 n{std::cos(normal), std::sin(normal)};
  double turned = 0.0;
  double previous = field.Phase(x - halfLength * n.x, y - halfLength * n.y);
  for (double t = -halfLength + 0.25; t <= halfLength; t += 0.25) {
    const double current = field.Phase(x + t * n.x, y + t * n.y);
    turned += std::remainder(current - previous, 2.0 * std::numbers::pi);
    previous = current;
  }
  return std::abs(turned) / (2.0 * std::numbers::pi);
}

struct PlantCase {
  double orientation;
  MinutiaType type;
  int polarity;
};

class PlantedMinutiaTest : public ::testing::TestWithParam<PlantCase> {};

TEST_P(PlantedMinutiaTest, TypeAndDirectionAreThoseReported) {
  const auto [orientation, type, polarity] = GetParam();
  const MinutiaeField field(orientation, kPeriod, {{100.0, 100.0, type, polarity}});
  ASSERT_EQ(field.minutiae().size(), 1u);
  const PlantedMinutia& m = field.minutiae()[0];
  EXPECT_EQ(m.type, type);
  EXPECT_LT(std::hypot(m.x - 100.0, m.y - 100.0), kPeriod / 2 + 0.01);

  // The minutia points along the ridge flow.
  const double flow = orientation * std::numbers::pi / 180.0;
  const Vector2 d = ImageDirection(m.angleDegrees);
  EXPECT_NEAR(std::abs(d.x * std::cos(flow) + d.y * std::sin(flow)), 1.0, 1e-6);

  // An ending's own ridge lies ahead of it and a valley behind; a bifurcation has a valley between its branches
  // ahead and its stem ridge behind.
  const bool ending = type == MinutiaType::Ending;
  for (double distance : {3.0, 6.0, 12.0}) {
    EXPECT_EQ(DarkAt(field, m.x + distance * d.x, m.y + distance * d.y), ending) << distance;
    EXPECT_EQ(DarkAt(field, m.x - distance * d.x, m.y - distance * d.y), !ending) << distance;
  }

  // Across the whole flow, two periods ahead there is one ridge more than two periods behind (a segment ten
  // times as long as its distance sees 94 % of it).
  const double ahead = RidgesAcross(field, m.x + 2 * kPeriod * d.x, m.y + 2 * kPeriod * d.y, orientation, 200.0);
  const double behind = RidgesAcross(field, m.x - 2 * kPeriod * d.x, m.y - 2 * kPeriod * d.y, orientation, 200.0);
  EXPECT_NEAR(ahead - behind, 0.94, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedMinutiaTest,
    ::testing::Values(PlantCase{0, MinutiaType::Ending, 1}, PlantCase{0, MinutiaType::Bifurcation, 1},
                      PlantCase{0, MinutiaType::Ending, -1}, PlantCase{90, MinutiaType::Bifurcation, -1},
                      PlantCase{30, MinutiaType::Ending, 1}, PlantCase{120, MinutiaType::Bifurcation, 1},
                      PlantCase{160, MinutiaType::Ending, -1}));

TEST(PlantedMinutiae, HorizontalEndingPointsLeftOrRightByPolarity) {
  const MinutiaeField right(0.0, kPeriod, {{50, 50, MinutiaType::Ending, 1}});
  const MinutiaeField left(0.0, kPeriod, {{50, 50, MinutiaType::Ending, -1}});
  // Horizontal ridges, phase growing downwards: polarity +1 adds the ridge on the right (ISO 0 degrees).
  EXPECT_NEAR(right.minutiae()[0].angleDegrees, 0.0, 1e-6);
  EXPECT_NEAR(left.minutiae()[0].angleDegrees, 180.0, 1e-6);
}

TEST(PlantedMinutiae, SeveralPointsEachKeepTheirTypeAndDirection) {
  const std::vector<MinutiaRequest> requests = {
      {60, 60, MinutiaType::Ending, 1},       {160, 70, MinutiaType::Bifurcation, -1},
      {70, 170, MinutiaType::Bifurcation, 1}, {170, 160, MinutiaType::Ending, -1},
      {115, 115, MinutiaType::Ending, 1}};
  const PlantedPattern pattern = Minutiae(230, 230, 60.0, kPeriod, requests);
  const MinutiaeField field(60.0, kPeriod, requests);
  ASSERT_EQ(pattern.minutiae.size(), requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const PlantedMinutia& m = pattern.minutiae[i];
    EXPECT_EQ(m.type, requests[i].type);
    EXPECT_LT(std::hypot(m.x - requests[i].x, m.y - requests[i].y), kPeriod / 2 + 0.5);
    const Vector2 d = ImageDirection(m.angleDegrees);
    const bool ending = m.type == MinutiaType::Ending;
    EXPECT_EQ(DarkAt(field, m.x + 4 * d.x, m.y + 4 * d.y), ending) << i;
    EXPECT_EQ(DarkAt(field, m.x - 4 * d.x, m.y - 4 * d.y), !ending) << i;
    // The rendered image agrees with the field.
    const int px = static_cast<int>(std::lround(m.x + 5 * d.x));
    const int py = static_cast<int>(std::lround(m.y + 5 * d.y));
    EXPECT_EQ(pattern.image.at(px, py) < 128, DarkAt(field, px, py)) << i;
  }
}

}  // namespace
}  // namespace fpgen::patterns
