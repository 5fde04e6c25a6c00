#include <gtest/gtest.h>

#include <vector>

#include "processing/Extraction.h"

namespace {

std::vector<std::uint8_t> Repeat(std::initializer_list<std::pair<int, int>> valueCounts) {
  std::vector<std::uint8_t> pixels;
  for (auto [value, count] : valueCounts) pixels.insert(pixels.end(), static_cast<std::size_t>(count),
                                                        static_cast<std::uint8_t>(value));
  return pixels;
}

TEST(StretchContrast, NoSparseRunLeavesTheImage) {
  std::vector<std::uint8_t> pixels;
  for (int v = 0; v < 256; ++v) pixels.insert(pixels.end(), 10, static_cast<std::uint8_t>(v));
  const auto before = pixels;
  StretchContrast(pixels.data(), 256, 10);
  EXPECT_EQ(pixels, before);
}

TEST(StretchContrast, CrowdedMeanBinWithSparseSidesBecomesBlack) {
  auto pixels = Repeat({{100, 200}});
  StretchContrast(pixels.data(), 20, 10);
  EXPECT_EQ(pixels, std::vector<std::uint8_t>(200, 0));
}

TEST(StretchContrast, MeanInAnEmptyGapThresholds) {
  auto pixels = Repeat({{10, 100}, {240, 100}});
  StretchContrast(pixels.data(), 20, 10);
  EXPECT_EQ(pixels, Repeat({{0, 100}, {255, 100}}));
}

TEST(StretchContrast, TailsAreCutAndTheRestSpread) {
  std::vector<std::uint8_t> pixels;
  for (int v = 50; v <= 150; ++v) pixels.insert(pixels.end(), 20, static_cast<std::uint8_t>(v));
  pixels.push_back(3);    // a sparse outlier below
  pixels.push_back(250);  // and above
  StretchContrast(pixels.data(), static_cast<int>(pixels.size()), 1);
  EXPECT_EQ(pixels.front(), 0);         // 50 is the lower cut
  EXPECT_EQ(pixels[50 * 20], 127);      // 100: 50 x (255 / 100 as a float), truncated
  EXPECT_EQ(pixels[100 * 20], 254);     // 150, the upper cut
  EXPECT_EQ(pixels[pixels.size() - 2], 0);
  EXPECT_EQ(pixels.back(), 254);
}

TEST(StretchContrast, DirectionsBecomeCompactAngles) {
  struct Case {
    int direction;
    int angle;
  };
  for (Case c : {Case{0, 45}, {8, 0}, {16, 135}, {24, 90}, {31, 50}}) {
    EXPECT_EQ(sarn::processing::DirectionToCompactAngle(c.direction), c.angle) << c.direction;
  }
}

}  // namespace
