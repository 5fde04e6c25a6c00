#include "WindowSums.h"

#include <gtest/gtest.h>

#include <tuple>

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

TEST(PassLimits, RadiiAreClampedBeforeArithmetic) {
  EXPECT_EQ(ClampRadius(-4), 0);
  EXPECT_EQ(ClampRadius(2'147'483'647), kMaxWindowRadius);
  EXPECT_EQ(NominalWindowArea(16), 33 * 33);
  EXPECT_EQ(NominalWindowArea(2'147'483'647), 4097LL * 4097LL);
}

}  // namespace
}  // namespace sarn::engine
