// Ridge periods, orientation and minutia counts of rendered impressions, measured on the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fpgen/fpgen.h"
#include "independent_minutiae.h"
#include "still_variation.h"

namespace fpgen {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double OrientationDifference(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 180.0);
  return std::min(d, 180.0 - d);
}

bool FarFromSingularPoints(const Truth& truth, double x, double y, double distance) {
  for (const auto& points : {truth.cores, truth.deltas}) {
    for (const auto& p : points) {
      if (std::hypot(p.x - x, p.y - y) < distance) return false;
    }
  }
  return true;
}

bool InsideContact(const Impression& impression, double x, double y, double margin) {
  for (double a = 0; a < 360; a += 30) {
    const double t = a / kDegrees;
    if (!impression.InContact(static_cast<int>(x + margin * std::cos(t)), static_cast<int>(y + margin * std::sin(t))))
      return false;
  }
  return impression.InContact(static_cast<int>(x), static_cast<int>(y));
}

// The median distance between the centres of consecutive dark runs along `length` pixels across the ridges
// through (x, y); a minutia or a break near the line moves one gap, not the median.
double PeriodAcross(const GreyImage& image, double x, double y, double orientationDegrees, double length) {
  const double t = (orientationDegrees + 90.0) / kDegrees;
  const double nx = std::cos(t), ny = std::sin(t);
  std::vector<double> centres;
  bool dark = false;
  double start = 0;
  for (double s = -length / 2; s <= length / 2; s += 0.5) {
    const int px = static_cast<int>(std::lround(x + s * nx)), py = static_cast<int>(std::lround(y + s * ny));
    const int grey = image.at(px, py);
    const bool now = dark ? grey < 156 : grey < 100;  // hysteresis against noise at ridge edges
    if (now && !dark) start = s;
    if (!now && dark) centres.push_back((start + s) / 2);
    dark = now;
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < centres.size(); ++i) gaps.push_back(centres[i] - centres[i - 1]);
  if (gaps.size() < 3) return 0.0;
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  return gaps[gaps.size() / 2];
}

// Orientation from the image's gradients over a window (doubled-angle average), degrees [0, 180), y down.
double EstimatedOrientation(const GreyImage& image, int cx, int cy, int radius) {
  double gxx = 0, gyy = 0, gxy = 0;
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      const double gx = (image.at(x + 1, y) - image.at(x - 1, y)) / 2.0;
      const double gy = (image.at(x, y + 1) - image.at(x, y - 1)) / 2.0;
      gxx += gx * gx;
      gyy += gy * gy;
      gxy += gx * gy;
    }
  }
  const double gradient = 0.5 * std::atan2(2 * gxy, gxx - gyy) * kDegrees;
  return std::fmod(gradient + 90.0 + 360.0, 180.0);
}

class ImpressionGeometryTest : public ::testing::TestWithParam<FingerClass> {
 protected:
  void SetUp() override {
    finger_ = std::make_unique<Finger>(Finger::Make(4242 + static_cast<int>(GetParam()), GetParam()));
  }
  std::unique_ptr<Finger> finger_;
};

TEST_P(ImpressionGeometryTest, RidgePeriodsAreEightToElevenPixels) {
  // Clean renderings: the period is the geometry's; dry breaks and noise would only blur the measure.
  for (int k : {0, 2}) {
    ImpressionRequest request{k, 320, 480, {}};
    request.variation.clean = true;
    const auto rendered = finger_->Render(request);
    ASSERT_TRUE(rendered.ok());
    const Impression& impression = rendered.value();
    std::vector<double> periods;
    int inRange = 0;
    for (int y = 40; y < 440; y += 16) {
      for (int x = 40; x < 280; x += 16) {
        if (!InsideContact(impression, x, y, 46) || !FarFromSingularPoints(impression.truth(), x, y, 40)) continue;
        // Across the ridges as the image shows them, so that the measure does not lean on the model.
        const double across = EstimatedOrientation(impression.image(), x, y, 8);
        const double period = PeriodAcross(impression.image(), x, y, across, 90);
        periods.push_back(period);
        inRange += period >= 8.0 && period <= 11.0;
        EXPECT_GT(period, 6.0) << x << "," << y;
        EXPECT_LT(period, 14.0) << x << "," << y;
      }
    }
    ASSERT_GT(periods.size(), 30u);
    // Where the flow converges or spreads (around singular points, on an arch's flanks) the grown ridges
    // squeeze or widen a little beyond the map; the bulk stays within 8 to 11 pixels.
    EXPECT_GE(inRange, 0.9 * periods.size()) << "impression " << k << ": " << inRange << " of " << periods.size();
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    EXPECT_GE(periods[periods.size() / 2], 8.5) << "impression " << k;
    EXPECT_LE(periods[periods.size() / 2], 10.5) << "impression " << k;
  }
}

TEST_P(ImpressionGeometryTest, OrientationMatchesTheModelOffTheSingularPoints) {
  const auto rendered = finger_->Render({1, 320, 480, {}});
  ASSERT_TRUE(rendered.ok());
  const Impression& impression = rendered.value();
  int samples = 0, close = 0;
  for (int y = 30; y < 450; y += 15) {
    for (int x = 30; x < 290; x += 15) {
      if (!InsideContact(impression, x, y, 16) || !FarFromSingularPoints(impression.truth(), x, y, 30)) continue;
      ++samples;
      close += OrientationDifference(EstimatedOrientation(impression.image(), x, y, 8),
                                     impression.OrientationDegrees(x, y)) <= 12.0;
    }
  }
  ASSERT_GT(samples, 150);
  EXPECT_GE(close, 0.9 * samples) << close << " of " << samples;
}

TEST_P(ImpressionGeometryTest, FullContactImpressionsHoldTwentyFiveToEightyMinutiae) {
  for (int k : {0, 1, 2, 3}) {
    ImpressionRequest request{k, 320, 480, {}};
    request.variation.contact = 1.0;
    request.variation.dx = request.variation.dy = 0.0;
    const auto rendered = finger_->Render(request);
    ASSERT_TRUE(rendered.ok());
    const auto count = rendered.value().truth().minutiae.size();
    EXPECT_GE(count, 25u) << "impression " << k;
    EXPECT_LE(count, 80u) << "impression " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, ImpressionGeometryTest, ::testing::ValuesIn(kAllClasses), [](const auto& info) {
  std::string name(ClassName(info.param));
  std::erase(name, '-');
  return name;
});

TEST(ImpressionOrientation, FollowsTheRotation) {
  const Finger finger = Finger::Make(99, FingerClass::LeftLoop);
  ImpressionRequest request;
  request.variation = fpgen::testing::StillClean(25.0);
  const auto rendered = finger.Render(request);
  ASSERT_TRUE(rendered.ok());
  // The image centre shows the master centre; turned 25 degrees counter-clockwise, y-down angles drop by 25.
  const double master = finger.MasterOrientationDegrees(207.5, 287.5);
  const double shown = rendered.value().OrientationDegrees(160, 240);
  EXPECT_LT(OrientationDifference(shown, master - 25.0), 0.6);
}

TEST(ImpressionAccessors, ContactMaskRidgeCountsAndOrientationMapAgree) {
  const Finger finger = Finger::Make(31337, FingerClass::Arch);
  ImpressionRequest request{2, 320, 480, {}};
  request.variation.clean = true;
  const auto rendered = finger.Render(request);
  ASSERT_TRUE(rendered.ok());
  const Impression& impression = rendered.value();
  const GreyImage& image = impression.image();
  ASSERT_EQ(impression.contactMask().size(), image.pixels.size());
  // Outside the contact area the clean rendering is blank.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (!impression.contactMask()[i]) {
      ASSERT_EQ(image.pixels[i], 255);
    }
  }
  // Ridges crossed along a row are the dark runs of the clean rendering there.
  for (int y : {100, 240, 380}) {
    int runs = 0;
    bool dark = false;
    for (int x = 0; x < image.width; ++x) {
      const bool now = image.at(x, y) < 128;
      runs += now && !dark;
      dark = now;
    }
    EXPECT_EQ(impression.RidgesAlongRow(y, 0, image.width - 1), runs) << y;
    EXPECT_EQ(impression.RidgesAlongRow(y, image.width - 1, 0), runs) << y;
  }
  // Ridges of an arch run across: a column crosses many, a short row few.
  EXPECT_GT(impression.RidgesAlongColumn(160, 60, 420), 30);
  const auto map = impression.OrientationMap();
  ASSERT_EQ(map.size(), image.pixels.size());
  EXPECT_FLOAT_EQ(map[image.index(50, 70)], static_cast<float>(impression.OrientationDegrees(50, 70)));
}

}  // namespace
}  // namespace fpgen
