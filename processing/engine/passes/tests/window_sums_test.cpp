#include "WindowSums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "PassImage.h"

namespace sarn::engine {
namespace {

using testing::PassImage;
using testing::TestRandom;

// Width, height, radius: windows inside, at r = 0, larger than the image, images shorter than 2r + 2 rows.
class WindowSumsAgainstBruteForce : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(WindowSumsAgainstBruteForce, SumsAndCountsMatch) {
  const auto [width, height, radius] = GetParam();
  PassImage image(width, height);
  TestRandom random(static_cast<std::uint64_t>(width * 7919 + height * 31 + radius));
  image.Fill([&](int, int) { return random.Below(256); });

  int visited = 0;
  ForEachWindowSum<2>(
      width, height, radius,
      [&](int x, int y) { return WindowValues<2>{image.at(x, y), image.at(x, y) > 127 ? 1 : 0}; },
      [&](int x, int y, const WindowValues<2>& sums, std::int64_t count) {
        std::int64_t sum = 0, bright = 0, n = 0;
        for (int yy = y - radius; yy <= y + radius; ++yy) {
          for (int xx = x - radius; xx <= x + radius; ++xx) {
            if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
            sum += image.at(xx, yy);
            bright += image.at(xx, yy) > 127 ? 1 : 0;
            ++n;
          }
        }
        ASSERT_EQ(sums[0], sum) << x << "," << y;
        ASSERT_EQ(sums[1], bright) << x << "," << y;
        ASSERT_EQ(count, n) << x << "," << y;
        ++visited;
      });
  EXPECT_EQ(visited, width * height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowSumsAgainstBruteForce,
                         ::testing::Values(std::make_tuple(23, 17, 0), std::make_tuple(23, 17, 1),
                                           std::make_tuple(40, 31, 4), std::make_tuple(9, 40, 12),
                                           std::make_tuple(16, 3, 2), std::make_tuple(5, 5, 100),
                                           std::make_tuple(1, 1, 3), std::make_tuple(64, 64, 16)));

// The sums the banded form hands out, position by position, against the same brute force. Width, height, radius:
// windows that fit a band, windows taller than two bands (running column totals) on images taller and shorter
// than the window, and one wide enough that its sums need 64 bits.
class WindowSumsInBands : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {};

TEST_P(WindowSumsInBands, MatchBruteForceAtEveryPosition) {
  const auto [width, height, radius, maxValue] = GetParam();
  PassImage image(width, height);
  TestRandom random(static_cast<std::uint64_t>(width * 131 + height * 17 + radius));
  image.Fill([&](int, int) { return random.Below(256); });
  const std::size_t positions = static_cast<std::size_t>(width) * height;
  // Bands run side by side: each position's entries are written by the one band that holds its row.
  std::vector<std::int64_t> sums(positions * 2, -1);
  std::vector<std::int64_t> counts(positions, -1);
  std::vector<int> visits(positions, 0);
  ForEachWindowSumOfSmallRows<2>(
      width, height, radius, maxValue,
      [&](int y, auto* values) {
        for (int x = 0; x < width; ++x) {
          values[2 * x] = image.at(x, y) * (maxValue / 255);
          values[2 * x + 1] = image.at(x, y) > 127 ? 1 : 0;
        }
      },
      [&](int x, int y, const WindowValues<2>& windowSums, std::int64_t count) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        sums[2 * i] = windowSums[0];
        sums[2 * i + 1] = windowSums[1];
        counts[i] = count;
        ++visits[i];
      });
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::int64_t sum = 0, bright = 0, n = 0;
      for (int yy = std::max(0, y - radius); yy <= std::min(height - 1, y + radius); ++yy) {
        for (int xx = std::max(0, x - radius); xx <= std::min(width - 1, x + radius); ++xx) {
          sum += static_cast<std::int64_t>(image.at(xx, yy)) * (maxValue / 255);
          bright += image.at(xx, yy) > 127 ? 1 : 0;
          ++n;
        }
      }
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      ASSERT_EQ(visits[i], 1) << x << "," << y;
      ASSERT_EQ(sums[2 * i], sum) << x << "," << y;
      ASSERT_EQ(sums[2 * i + 1], bright) << x << "," << y;
      ASSERT_EQ(counts[i], n) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowSumsInBands,
                         ::testing::Values(std::make_tuple(60, 150, 7, 255), std::make_tuple(60, 150, 16, 255),
                                           std::make_tuple(50, 200, 33, 255), std::make_tuple(41, 180, 80, 255),
                                           std::make_tuple(30, 40, 128, 255), std::make_tuple(7, 300, 40, 255),
                                           std::make_tuple(90, 120, 40, 255 * 400'000)));

TEST(PassLimits, RadiiAreClampedBeforeArithmetic) {
  EXPECT_EQ(ClampRadius(-4), 0);
  EXPECT_EQ(ClampRadius(2'147'483'647), kMaxWindowRadius);
  EXPECT_EQ(NominalWindowArea(16), 33 * 33);
  EXPECT_EQ(NominalWindowArea(2'147'483'647), 4097LL * 4097LL);
}

}  // namespace
}  // namespace sarn::engine
