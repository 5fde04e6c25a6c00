// The detector on realistic impressions (plastic distortion, dry and wet skin, creases, noise) against the
// generator's truth: how many true minutiae it finds, how many of its own are true, and how reliable it calls
// the true ones it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DetectorFixtures.h"
#include "fpgen/fpgen.h"
#include "fpgen/truth_matching.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

constexpr uint64_t kRealisticSeed = 0x5A4E100000ULL;
constexpr int kFingers = 12;
constexpr int kImpressionsPerFinger = 2;
constexpr double kFoundWithinPx = 8.0;
constexpr double kReliableAbove = 0.24;
// Medians over the found true minutiae: a direction code is 11.25 degrees wide, so half a step is the floor.
constexpr double kMedianDirectionErrorDeg = 5.0;
constexpr double kMedianPositionErrorPx = 2.0;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{256, 300}, {320, 480}, {388, 374}, {640, 480}};

struct Tally {
  int truths = 0, found = 0, foundReliable = 0;
  int reported = 0, reportedTrue = 0;
  int fewestWhereTwentyTrue = 1 << 30;
  std::vector<double> directionErrorsDeg, positionErrorsPx;  // of the found true minutiae

  double Recall() const { return double(found) / truths; }
  double Precision() const { return double(reportedTrue) / reported; }
  double ReliableShare() const { return double(foundReliable) / found; }
};

double Distance(const MINUTIA& m, const fpgen::TruthMinutia& t) { return std::hypot(m.x - t.x, m.y - t.y); }

// The detector counts 32 steps clockwise from up; the truth holds degrees counter-clockwise from +x.
double DirectionErrorDeg(const MINUTIA& m, const fpgen::TruthMinutia& t) {
  double detected = 90.0 - m.direction * (360.0 / NBIS_NUM_DIRECTIONS);
  double d = std::fabs(std::fmod(detected - t.angle, 360.0));
  return d > 180 ? 360 - d : d;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double Percentile90(std::vector<double> values) {
  if (values.empty()) return 0;
  size_t k = values.size() * 9 / 10;
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[k];
}

void Count(const fpgen::Impression& impression, const DetectorRun& run, Tally& tally) {
  std::vector<fpgen::TruthMinutia> truths;
  for (const auto& t : impression.truth().minutiae)
    if (impression.InContact(int(std::lround(t.x)), int(std::lround(t.y)))) truths.push_back(t);
  const MINUTIAE& detected = *run.minutiae;
  const auto pointAt = [&](int i) { return fpgen::PointXY{double(detected.list[i]->x), double(detected.list[i]->y)}; };
  for (const fpgen::TruthMinutia& t : truths) {
    const int index = fpgen::NearestDetected(detected.num, pointAt, t, kFoundWithinPx);
    if (index < 0) continue;
    const MINUTIA* nearest = detected.list[index];
    ++tally.found;
    tally.directionErrorsDeg.push_back(DirectionErrorDeg(*nearest, t));
    tally.positionErrorsPx.push_back(Distance(*nearest, t));
    tally.foundReliable += nearest->reliability > kReliableAbove;
  }
  for (int i = 0; i < detected.num; ++i)
    tally.reportedTrue += fpgen::NearTruth(truths, detected.list[i]->x, detected.list[i]->y, kFoundWithinPx);
  tally.truths += int(truths.size());
  tally.reported += detected.num;
  if (truths.size() >= 20) tally.fewestWhereTwentyTrue = std::min(tally.fewestWhereTwentyTrue, detected.num);
}

Tally MeasureRealisticSet() {
  Tally tally;
  for (int f = 0; f < kFingers; ++f) {
    fpgen::Finger finger = fpgen::Finger::Make(kRealisticSeed + uint64_t(f), std::nullopt, fpgen::FingerStyle::Realistic);
    for (int k = 0; k < kImpressionsPerFinger; ++k) {
      fpgen::ImpressionRequest request;
      request.impression = k;
      request.width = kSizes[(f + k) % std::size(kSizes)].width;
      request.height = kSizes[(f + k) % std::size(kSizes)].height;
      request.variation.realistic = true;
      fpgen::Impression impression = std::move(finger.Render(request).value());
      fpgen::GreyImage image = impression.image();
      auto run = Detect(image);
      EXPECT_EQ(run->result, 0);
      if (run->result == 0) Count(impression, *run, tally);
    }
  }
  return tally;
}

TEST(DetectorOnRealisticSkin, FindsMostTrueMinutiaeAndReportsFewFalseOnes) {
  Tally t = MeasureRealisticSet();
  std::printf("realistic detection: %d true minutiae in contact, %.1f %% found within %.0f px, %.1f %% of %d reported "
              "true, %.1f %% of found ones reliable above %.2f, fewest reported where >= 20 true: %d\n",
              t.truths, 100 * t.Recall(), kFoundWithinPx, 100 * t.Precision(), t.reported, 100 * t.ReliableShare(),
              kReliableAbove, t.fewestWhereTwentyTrue);
  std::printf("found true minutiae: direction error median %.1f deg (90th percentile %.1f), position error median "
              "%.1f px (90th percentile %.1f)\n",
              Median(t.directionErrorsDeg), Percentile90(t.directionErrorsDeg), Median(t.positionErrorsPx),
              Percentile90(t.positionErrorsPx));
  ASSERT_GT(t.truths, 500);
  EXPECT_GE(t.Recall(), 0.855);
  EXPECT_GE(t.Precision(), 0.87);
  EXPECT_GE(t.ReliableShare(), 0.80);
  EXPECT_GE(t.fewestWhereTwentyTrue, 10);
  EXPECT_LE(Median(t.directionErrorsDeg), kMedianDirectionErrorDeg);
  EXPECT_LE(Median(t.positionErrorsPx), kMedianPositionErrorPx);
}

}  // namespace
}  // namespace sarn::nbis::testing
