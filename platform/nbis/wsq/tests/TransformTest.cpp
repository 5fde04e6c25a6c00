// The decomposition and its inverse reproduce images; the layout tiles the image with the subbands.
#include <gtest/gtest.h>

#include <cmath>

#include "Filters.h"
#include "LineTransform.h"
#include "SubbandLayout.h"
#include "TestImages.h"
#include "Transform.h"

namespace sarn::wsq {
namespace {

using test::TestImage;

double RoundTripError(const TestImage& source, const FilterBank& filters) {
  std::vector<double> image(source.pixels.begin(), source.pixels.end());
  const SubbandLayout layout = BuildLayout(source.width, source.height);
  ForwardTransform(image, source.width, layout, filters);
  InverseTransform(image, source.width, layout, filters);
  double worst = 0.0;
  for (std::size_t i = 0; i < image.size(); ++i) worst = std::max(worst, std::fabs(image[i] - source.pixels[i]));
  return worst;
}

struct Size {
  int width;
  int height;
};

class TransformRoundTrip : public ::testing::TestWithParam<Size> {};

TEST_P(TransformRoundTrip, RandomAndRidgeImagesComeBackWithinAThousandthOfAGreyLevel) {
  const auto [width, height] = GetParam();
  const FilterBank filters = ExpandFilters(StandardTransformTable());
  EXPECT_LT(RoundTripError(test::RandomImage(width, height), filters), 1e-3);
  EXPECT_LT(RoundTripError(test::RidgeImage(width, height), filters), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TransformRoundTrip,
                         ::testing::Values(Size{32, 32}, Size{150, 166}, Size{151, 167}, Size{33, 47},
                                           Size{500, 500}, Size{1000, 1000}));

// Pairs the decoder must also accept: an odd 5/3 pair and even pairs, normalised like the standard one.
FilterBank LeGall53() {
  const double s = std::sqrt(2.0);
  return ExpandFilters(MakeTransformTable({-s / 8, s / 4, 3 * s / 4, s / 4, -s / 8}, {-s / 4, s / 2, -s / 4}));
}

FilterBank Haar() {
  const double s = 1.0 / std::sqrt(2.0);
  return ExpandFilters(MakeTransformTable({s, s}, {-s, s}));
}

FilterBank Biorthogonal26() {
  const double s = 1.0 / std::sqrt(2.0);
  return ExpandFilters(MakeTransformTable({s, s}, {s / 8, s / 8, -s, s, -s / 8, -s / 8}));
}

TEST(TransformFilters, OtherOddAndEvenPairsReconstruct) {
  for (const Size size : {Size{32, 32}, Size{151, 167}, Size{64, 33}}) {
    const TestImage image = test::RandomImage(size.width, size.height);
    EXPECT_LT(RoundTripError(image, LeGall53()), 1e-3) << size.width << "x" << size.height;
    EXPECT_LT(RoundTripError(image, Haar()), 1e-3) << size.width << "x" << size.height;
    EXPECT_LT(RoundTripError(image, Biorthogonal26()), 1e-3) << size.width << "x" << size.height;
  }
}

TEST(TransformFilters, LowpassPassesAConstantLineAndHighpassRemovesIt) {
  LineTransform transform(ExpandFilters(StandardTransformTable()));
  std::vector<double> line(37, 5.0);
  std::vector<double> low(19);
  std::vector<double> high(18);
  transform.Analyse(line, low, high);
  for (const double v : low) EXPECT_NEAR(v, 5.0 * std::sqrt(2.0), 1e-6);
  for (const double v : high) EXPECT_NEAR(v, 0.0, 1e-6);
}

TEST(SubbandLayout, SubbandsTileTheImageWithTheirAreaShares) {
  for (const Size size : {Size{32, 32}, Size{151, 167}, Size{500, 500}}) {
    const SubbandLayout layout = BuildLayout(size.width, size.height);
    std::vector<int> covered(static_cast<std::size_t>(size.width) * size.height, 0);
    for (const Rect& band : layout.subbands) {
      for (int y = band.y; y < band.y + band.height; ++y) {
        for (int x = band.x; x < band.x + band.width; ++x) ++covered[static_cast<std::size_t>(y) * size.width + x];
      }
    }
    for (const int c : covered) ASSERT_EQ(c, 1);
  }
  const SubbandLayout layout = BuildLayout(512, 512);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(layout.subbands[k].width * layout.subbands[k].height, 16 * 16);
  for (int k = 4; k < 51; ++k) EXPECT_EQ(layout.subbands[k].width * layout.subbands[k].height, 32 * 32);
  for (int k = 51; k < 64; ++k) EXPECT_EQ(layout.subbands[k].width * layout.subbands[k].height, 128 * 128);
  EXPECT_EQ(layout.splits.size(), 21u);
  EXPECT_EQ(layout.subbands[0], (Rect{0, 0, 16, 16}));
  EXPECT_EQ(layout.subbands[4], (Rect{32, 0, 32, 32}));
  EXPECT_EQ(layout.subbands[7], (Rect{64, 0, 32, 32}));
  EXPECT_EQ(layout.subbands[51], (Rect{128, 128, 128, 128}));
  EXPECT_EQ(layout.subbands[63], (Rect{384, 384, 128, 128}));
}

TEST(SubbandLayout, SwappedSplitsGiveTheOddSampleToTheLowpassHalf) {
  const SubbandLayout layout = BuildLayout(33, 33);
  // The top right quadrant (16 wide) is split with its halves swapped: highpass 8 wide on the left.
  EXPECT_EQ(layout.subbands[52].width, 8);
  EXPECT_EQ(layout.subbands[53].width, 8);
  // The top left quadrant (17 wide) keeps lowpass on the left: 9 then 8.
  EXPECT_EQ(layout.subbands[51].x, 9);
}

}  // namespace
}  // namespace sarn::wsq
