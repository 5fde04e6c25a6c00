// The detector's C++ form and its reliability rule.
#include <gtest/gtest.h>

#include <vector>

#include "detect/detector.h"
#include "detect/directions.h"
#include "detect/false_minutiae.h"
#include "detect/reliability.h"
#include "lfs_params.h"

namespace sarn::nbis::detect {
namespace {

TEST(DetectorForm, RefusesASpanShorterThanTheImage) {
  std::vector<uint8_t> pixels(100 * 100 - 1, 128);
  Detection detection;
  EXPECT_EQ(DetectMinutiae(pixels, 100, 100, 19.685, lfsparms{}, detection), DetectStatus::BadArgument);
  pixels.push_back(128);
  EXPECT_EQ(DetectMinutiae(pixels, 100, 100, 19.685, lfsparms{}, detection), DetectStatus::Ok);
}

TEST(DetectorForm, RefusesParametersOutOfRange) {
  std::vector<uint8_t> pixels(64 * 64, 128);
  Detection detection;
  lfsparms params;
  params.blockSize = 0;
  EXPECT_EQ(DetectMinutiae(pixels, 64, 64, 19.685, params, detection), DetectStatus::BadArgument);
  params = lfsparms{};
  params.reliabilityRadiusMm = -1;
  EXPECT_EQ(DetectMinutiae(pixels, 64, 64, 19.685, params, detection), DetectStatus::BadArgument);
}

struct BandCase {
  int level;
  double low;
  double high;
};

class ReliabilityBands : public ::testing::TestWithParam<BandCase> {};

// A minutia's block quality picks the band; the grey mean and spread around it place it in the band.
TEST_P(ReliabilityBands, FollowTheBlockQuality) {
  const BandCase c = GetParam();
  const int w = 64, h = 64;
  std::vector<uint8_t> ideal(w * h), flat(w * h, 200);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ideal[y * w + x] = (x + y) % 2 ? 191 : 63;  // mean 127, spread 64
  BlockMaps maps;
  maps.quality = Grid<int>(8, 8, c.level);
  lfsparms params;
  double best = Reliability(GreyView{ideal.data(), w, h}, maps, params, 19.685, 32, 32);
  double worst = Reliability(GreyView{flat.data(), w, h}, maps, params, 19.685, 32, 32);
  EXPECT_NEAR(best, c.high, 0.002);
  EXPECT_NEAR(worst, c.low, 1e-9);
  // An absurd resolution neither overflows nor leaves the band.
  double huge = Reliability(GreyView{ideal.data(), w, h}, maps, params, 1e300, 32, 32);
  EXPECT_GE(huge, c.low);
  EXPECT_LE(huge, c.high);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReliabilityBands,
                         ::testing::Values(BandCase{4, 0.50, 0.99}, BandCase{3, 0.25, 0.49}, BandCase{2, 0.10, 0.24},
                                           BandCase{1, 0.05, 0.09}, BandCase{0, 0.01, 0.04}));

struct EdgeCase {
  const char* name;
  int type;
  double angleDeg;  // clockwise from up; an ending points into its ridge
  bool kept;
};

class ContactEdge : public ::testing::TestWithParam<EdgeCase> {};

// Foreground on the left 12 blocks, background on the right; the candidate sits as far from the background as the
// contact-edge rule looks, beyond the foreground margin.
TEST_P(ContactEdge, DropsEndingsWhoseRidgeRunsOutOfTheContactArea) {
  const EdgeCase c = GetParam();
  lfsparms params;
  BlockMaps maps;
  maps.quality = Grid<int>(16, 16, 4);
  for (int by = 0; by < 16; ++by)
    for (int bx = 12; bx < 16; ++bx) maps.quality.At(bx, by) = 0;
  const int fromBackground = params.contactEdgeReachPx;
  ASSERT_GT(fromBackground, params.foregroundMarginPx);
  Candidate candidate{Pixel{12 * 8 - fromBackground, 64}, c.type, c.angleDeg * kPi / 180.0, {}};
  std::vector<bool> keep = KeepTrueMinutiae({candidate}, maps, params, 128, 128);
  EXPECT_EQ(keep[0], c.kept) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactEdge,
                         ::testing::Values(EdgeCase{"ridge runs on to the background", NBIS_RIDGE_ENDING, 270, false},
                                           EdgeCase{"ridge runs away from it", NBIS_RIDGE_ENDING, 90, true},
                                           EdgeCase{"ridge along the edge", NBIS_RIDGE_ENDING, 0, true},
                                           EdgeCase{"a fork near the edge", NBIS_BIFURCATION, 270, true}),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

}  // namespace
}  // namespace sarn::nbis::detect
