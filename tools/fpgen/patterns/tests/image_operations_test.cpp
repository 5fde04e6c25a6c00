#include <gtest/gtest.h>

#include <cmath>

#include "fpgen/patterns.h"

namespace fpgen::patterns {
namespace {

double Mean(const Image& image) {
  double sum = 0;
  for (auto p : image.pixels) sum += p;
  return sum / image.pixels.size();
}

double MeanAbsoluteDifference(const Image& a, const Image& b, int margin) {
  double sum = 0;
  int count = 0;
  for (int y = margin; y < a.height - margin; ++y) {
    for (int x = margin; x < a.width - margin; ++x) {
      sum += std::abs(a.at(x, y) - b.at(x, y));
      ++count;
    }
  }
  return sum / count;
}

TEST(Noise, IsSeededAndHasTheAskedSpread) {
  const Image flat = MakeGreyImage(100, 100, 128);
  const Image a = AddNoise(flat, 10.0, 5);
  EXPECT_EQ(a.pixels, AddNoise(flat, 10.0, 5).pixels);
  EXPECT_NE(a.pixels, AddNoise(flat, 10.0, 6).pixels);
  EXPECT_NEAR(Mean(a), 128.0, 0.5);
  double variance = 0;
  for (auto p : a.pixels) variance += (p - 128.0) * (p - 128.0);
  EXPECT_NEAR(std::sqrt(variance / a.pixels.size()), 10.0, 0.5);
  EXPECT_EQ(flat.at(3, 3), 128);  // input untouched
}

TEST(Blur, KeepsFlatImagesAndSoftensRidges) {
  const Image flat = MakeGreyImage(30, 20, 77);
  EXPECT_EQ(Blur(flat, 2.0).pixels, flat.pixels);
  const Image stripes = Stripes(60, 60, 0.0, 8.0);
  const Image soft = Blur(stripes, 2.0);
  EXPECT_GT(soft.at(30, 32), stripes.at(30, 32));  // ridge centre lighter
  EXPECT_LT(soft.at(30, 36), stripes.at(30, 36));  // valley centre darker
  EXPECT_EQ(Blur(stripes, 0.0).pixels, stripes.pixels);
}

TEST(Rotate, TurnsOrientationByTheAngle) {
  const Image source = Stripes(161, 161, 20.0, 9.0, 0.0);
  const Image turned = Rotate(source, 35.0);
  const StripesField expectedField(55.0, 9.0,
                                   StripesField(20.0, 9.0).Phase(80, 80) - StripesField(55.0, 9.0).Phase(80, 80));
  const Image expected = Render(expectedField, 161, 161);
  EXPECT_LT(MeanAbsoluteDifference(turned, expected, 30), 6.0);
}

TEST(Rotate, QuarterTurnMovesPixelsExactly) {
  Image image = MakeGreyImage(5, 5, 0);
  image.at(4, 2) = 200;  // right of centre
  const Image turned = Rotate(image, 90.0, 0);
  EXPECT_EQ(turned.at(2, 4), 200);  // +x turns to +y (down)
  const Vector2 p = RotatePoint({4, 2}, 90.0, 2, 2);
  EXPECT_NEAR(p.x, 2.0, 1e-12);
  EXPECT_NEAR(p.y, 4.0, 1e-12);
}

TEST(Translate, ShiftsAndFills) {
  const Image source = Stripes(40, 30, 90.0, 8.0);
  const Image moved = Translate(source, 3.0, -2.0, 9);
  EXPECT_EQ(moved.at(10, 10), source.at(7, 12));
  EXPECT_EQ(moved.at(1, 5), 9);
  EXPECT_EQ(moved.at(20, 29), 9);
  const Image half = Translate(source, 0.5, 0.0);
  EXPECT_NEAR(half.at(10, 10), (source.at(9, 10) + source.at(10, 10)) / 2.0, 1.0);
}

TEST(Crop, CopiesTheWindowAndFillsOutside) {
  const Image source = Rings(50, 40, 25, 20, 7.0);
  const Image window = Crop(source, 45, -3, 10, 8, 1);
  ASSERT_EQ(window.width, 10);
  ASSERT_EQ(window.height, 8);
  EXPECT_EQ(window.at(0, 3), source.at(45, 0));
  EXPECT_EQ(window.at(4, 7), source.at(49, 4));
  EXPECT_EQ(window.at(5, 5), 1);
  EXPECT_EQ(window.at(0, 0), 1);
  EXPECT_TRUE(Crop(source, 0, 0, 0, 5).empty());
}

}  // namespace
}  // namespace fpgen::patterns
