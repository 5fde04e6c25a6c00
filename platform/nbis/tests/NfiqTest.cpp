#include <gtest/gtest.h>

#include <vector>

#include "DetectorFixtures.h"
#include "XytFixtures.h"
#include "fpgen/patterns.h"
#include "nbis/nbis.h"
#include "nfiq/nfiq_rule.h"

namespace sarn::nbis::testing {
namespace {

using namespace fpgen::patterns;
using nfiq::NfiqFeatures;
using nfiq::RateFeatures;

struct NfiqCall {
  int result = 0;
  int nfiq = 0;
  float confidence = -1;
};

NfiqCall RateImage(std::vector<uint8_t>& pixels, int width, int height, int depth = 8, int ppi = 500) {
  NfiqCall call;
  int flag = 0;
  call.result = comp_nfiq(&call.nfiq, &call.confidence, pixels.data(), width, height, depth, ppi, &flag);
  return call;
}

PlantedPattern ManyMinutiae() {
  std::vector<MinutiaRequest> requests;
  for (int y = 60; y < 440; y += 45)
    for (int x = 50; x < 290; x += 45)
      requests.push_back({double(x + (y % 2) * 10), double(y),
                          (x + y) % 90 ? MinutiaType::Ending : MinutiaType::Bifurcation, (x / 45) % 2 ? 1 : -1});
  return Minutiae(320, 480, 20.0, 9.0, requests);
}

TEST(Nfiq, UniformGreyHasTooFewMinutiae) {
  std::vector<uint8_t> grey(200 * 240, 128);
  NfiqCall call = RateImage(grey, 200, 240);
  EXPECT_EQ(call.result, NBIS_NFIQ_TOO_FEW_MINUTIAE);
  EXPECT_EQ(call.nfiq, 5);
  EXPECT_FLOAT_EQ(call.confidence, 1.0f);
}

TEST(Nfiq, ACleanPatternRatesWell) {
  PlantedPattern pattern = ManyMinutiae();
  std::vector<uint8_t> before = pattern.image.pixels;
  NfiqCall call = RateImage(pattern.image.pixels, 320, 480);
  EXPECT_EQ(call.result, NBIS_NFIQ_OK);
  EXPECT_LE(call.nfiq, 2);
  EXPECT_GT(call.confidence, 0.0f);
  EXPECT_LE(call.confidence, 1.0f);
  EXPECT_EQ(pattern.image.pixels, before);
  NfiqCall defaultPpi = RateImage(pattern.image.pixels, 320, 480, 8, -1);
  EXPECT_EQ(defaultPpi.result, call.result);
  EXPECT_EQ(defaultPpi.nfiq, call.nfiq);
}

TEST(Nfiq, NoiseAndBlurNeverImproveIt) {
  PlantedPattern pattern = ManyMinutiae();
  int previous = 0;
  for (double sigma : {0.0, 30.0, 60.0, 90.0, 130.0}) {
    Image noisy = AddNoise(pattern.image, sigma, 3);
    NfiqCall call = RateImage(noisy.pixels, 320, 480);
    EXPECT_GE(call.nfiq, previous) << "noise " << sigma;
    previous = call.nfiq;
  }
  EXPECT_GE(previous, 4);
  previous = 0;
  for (double sigma : {0.0, 1.5, 2.5, 3.5}) {
    Image blurred = Blur(pattern.image, sigma);
    NfiqCall call = RateImage(blurred.pixels, 320, 480);
    EXPECT_GE(call.nfiq, previous) << "blur " << sigma;
    previous = call.nfiq;
  }
  EXPECT_GE(previous, 4);
}

// Ridges in a small window of a white image: too little print to be of use. The smallest windows keep no
// minutia (every ending there runs into the white and goes), the larger ones enough to rate: all are NFIQ 5,
// the larger through the model, not an early exit.
TEST(Nfiq, NearBlankImagesRateFive) {
  struct Window {
    int width, height;
    int result;
  };
  PlantedPattern pattern = ManyMinutiae();
  for (Window w : {Window{40, 40, NBIS_NFIQ_TOO_FEW_MINUTIAE}, Window{64, 96, NBIS_NFIQ_TOO_FEW_MINUTIAE},
                   Window{96, 120, NBIS_NFIQ_OK}, Window{120, 120, NBIS_NFIQ_OK}}) {
    std::vector<uint8_t> pixels(320 * 480, 255);
    const int x0 = (320 - w.width) / 2, y0 = (480 - w.height) / 2;
    for (int y = y0; y < y0 + w.height; ++y)
      for (int x = x0; x < x0 + w.width; ++x) pixels[y * 320 + x] = pattern.image.pixels[y * 320 + x];
    NfiqCall call = RateImage(pixels, 320, 480);
    EXPECT_EQ(call.result, w.result) << w.width << "x" << w.height;
    EXPECT_EQ(call.nfiq, 5) << w.width << "x" << w.height;
  }
}

struct BadNfiqCall {
  const char* name;
  int width;
  int height;
  int depth;
  int ppi;
  bool missingOutput;
};

class NfiqRefuses : public ::testing::TestWithParam<BadNfiqCall> {};

TEST_P(NfiqRefuses, WithNfiqFiveAndNoConfidence) {
  const BadNfiqCall c = GetParam();
  std::vector<uint8_t> pixels(size_t(std::max(c.width, 1)) * std::max(c.height, 1), 100);
  int nfiq = 0, flag = 0;
  float confidence = 0.5f;
  int result = comp_nfiq(&nfiq, c.missingOutput ? nullptr : &confidence, pixels.data(), c.width, c.height, c.depth,
                         c.ppi, &flag);
  EXPECT_LT(result, 0);
  EXPECT_EQ(nfiq, 5);
  if (!c.missingOutput) {
    EXPECT_EQ(confidence, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(BadInput, NfiqRefuses,
                         ::testing::Values(BadNfiqCall{"depth16", 100, 100, 16, 500, false},
                                           BadNfiqCall{"width23", 23, 100, 8, 500, false},
                                           BadNfiqCall{"ppi0", 100, 100, 8, 0, false},
                                           BadNfiqCall{"ppiMinus2", 100, 100, 8, -2, false},
                                           BadNfiqCall{"noConfidence", 100, 100, 8, 500, true}),
                         [](const ::testing::TestParamInfo<BadNfiqCall>& info) { return std::string(info.param.name); });

TEST(Nfiq, RefusesMissingPixels) {
  int nfiq = 0;
  float confidence = 1;
  EXPECT_EQ(comp_nfiq(&nfiq, &confidence, nullptr, 100, 100, 8, 500, nullptr), NBIS_NFIQ_BAD_ARGUMENT);
  EXPECT_EQ(nfiq, 5);
  EXPECT_EQ(confidence, 0.0f);
}

// ---- the rule ----

NfiqFeatures RandomFeatures(TestRandom& random) {
  NfiqFeatures f;
  f.foregroundBlocks = random.Uniform(0, 2500);
  f.minutiae = random.Uniform(6, 150);
  int above = random.Uniform(0, f.minutiae);
  for (int k = 0; k < 5; ++k) f.reliableAbove[k] = above = random.Uniform(0, above);
  int parts[4], total = 0;
  for (int& p : parts) total += (p = random.Uniform(0, 100));
  for (int k = 0; k < 4; ++k) f.levelShares[k] = total ? double(parts[k]) / total : (k == 0 ? 1.0 : 0.0);
  return f;
}

// Each change makes the features no better.
std::vector<NfiqFeatures> WorseVariants(const NfiqFeatures& f, TestRandom& random) {
  std::vector<NfiqFeatures> worse;
  NfiqFeatures less = f;
  less.foregroundBlocks = random.Uniform(0, f.foregroundBlocks);
  worse.push_back(less);
  for (int k = 0; k < 5; ++k) {
    NfiqFeatures fewer = f;
    for (int j = k; j < 5; ++j) fewer.reliableAbove[j] = std::min(fewer.reliableAbove[j], random.Uniform(0, f.reliableAbove[k]));
    worse.push_back(fewer);
  }
  for (int from = 1; from < 4; ++from) {
    NfiqFeatures lower = f;
    double moved = lower.levelShares[from] * random.Uniform(0, 100) / 100.0;
    lower.levelShares[from] -= moved;
    lower.levelShares[random.Uniform(0, from - 1)] += moved;
    worse.push_back(lower);
  }
  return worse;
}

double AtLeastAsGood(const NfiqFeatures& f, int nfiq) {
  std::array<double, 5> p = nfiq::ClassProbabilities(f, nfiq::kTrainedModel);
  double sum = 0;
  for (int k = 0; k < nfiq; ++k) sum += p[k];
  return sum;
}

TEST(NfiqRule, IsMonotoneInEveryFeature) {
  TestRandom random(99);
  for (int trial = 0; trial < 3000; ++trial) {
    NfiqFeatures f = RandomFeatures(random);
    nfiq::NfiqValue value = RateFeatures(f);
    ASSERT_GE(value.nfiq, 1);
    ASSERT_LE(value.nfiq, 5);
    ASSERT_GE(value.confidence, 0.0);
    ASSERT_LE(value.confidence, 1.0);
    for (const NfiqFeatures& w : WorseVariants(f, random)) {
      nfiq::NfiqValue worse = RateFeatures(w);
      ASSERT_GE(worse.nfiq, value.nfiq) << "trial " << trial;
      // The confidence is the probability of the class given, which may rise as the class drops; the chance of
      // the first table's class or a better one never rises.
      ASSERT_LE(AtLeastAsGood(w, value.nfiq), AtLeastAsGood(f, value.nfiq) + 1e-12) << "trial " << trial;
    }
  }
}

TEST(NfiqRule, SpansTheScale) {
  NfiqFeatures best;
  best.foregroundBlocks = 2000;
  best.minutiae = 60;
  best.reliableAbove = {50, 48, 45, 40, 35};
  best.levelShares = {0, 0, 0.1, 0.9};
  EXPECT_EQ(RateFeatures(best).nfiq, 1);
  NfiqFeatures worst = best;
  worst.foregroundBlocks = 20;
  EXPECT_EQ(RateFeatures(worst).nfiq, 5);
  NfiqFeatures flat = best;
  flat.levelShares = {1, 0, 0, 0};
  EXPECT_EQ(RateFeatures(flat).nfiq, 5);
}

}  // namespace
}  // namespace sarn::nbis::testing
