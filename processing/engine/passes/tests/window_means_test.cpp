// Division by multiply and shift (one value or four lanes at a time), and in single precision, against plain
// division, and the windowed byte means built on it against plain window sums divided by their counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "Binarization.h"
#include "ExactDivision.h"
#include "OrientedKernelTable.h"
#include "PassImage.h"
#include "Smoothing.h"
#include "WindowMeans.h"
#include "WindowEstimates.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

using testing::PassImage;
using testing::TestRandom;

// (n * m) >> k never decreases with n and never falls below n / d (m >= 2^k / d). So where it gives q at the
// last numerator q * d + d - 1 of every quotient q, it gives the exact quotient for every numerator up to there.
::testing::AssertionResult ExactUpTo(const ExactDivider& divide, std::uint32_t d, std::uint32_t most) {
  for (std::uint64_t q = 0; q * d <= most; ++q) {
    const std::uint64_t last = std::min<std::uint64_t>(q * d + d - 1, most);
    if (divide(static_cast<std::uint32_t>(q * d)) != q || divide(static_cast<std::uint32_t>(last)) != q) {
      return ::testing::AssertionFailure() << "divisor " << d << " quotient " << q;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ExactUpTo(std::uint32_t d, std::uint32_t most) {
  return ExactUpTo(ExactDivider(d, most), d, most);
}

TEST(ExactDivider, WindowMeansOfBytesForEveryCountOfWindowsUpToRadius130) {
  for (std::uint32_t d = 1; d <= 261 * 261; ++d) ASSERT_TRUE(ExactUpTo(d, 255 * d));
}

// The constant dividers of the orientation estimate and the oriented smoothing, over their whole ranges.
struct ConstantDivider {
  const char* name;
  const ExactDivider& divider;
  std::uint32_t divisor;
  std::uint32_t most;
};
const ConstantDivider kConstantDividers[] = {
    {"diagonal weight", window_estimate_detail::kOverHundred, 100, 71 * (kVectorSumLimit - 1)},
    {"weakness shrink", window_estimate_detail::kOverThirty, 30, 15 * (kVectorSumLimit - 1)},
    {"kernel weight sum", kOverKernelWeightSum, kKernelWeightSum, 255 * kKernelWeightSum},
};

TEST(ExactDivider, TheConstantDividersAreExactOverTheirRanges) {
  for (const ConstantDivider& c : kConstantDividers) EXPECT_TRUE(ExactUpTo(c.divider, c.divisor, c.most)) << c.name;
}

#if defined(__SSE2__)
TEST(ExactDivider, FourLanesGiveTheQuotientsOfEachLane) {
  TestRandom random(5);
  for (const ConstantDivider& c : kConstantDividers) {
    for (int round = 0; round < 20'000; ++round) {
      std::array<std::uint32_t, 4> n{};
      for (std::uint32_t& lane : n) {
        // Mostly anywhere in the range, sometimes at its top, where the magic's excess adds up most.
        lane = round % 4 == 0 ? c.most - static_cast<std::uint32_t>(random.Below(static_cast<int>(c.divisor)))
                              : static_cast<std::uint32_t>(random.Next() % (c.most + 1ull));
      }
      std::array<std::uint32_t, 4> q{};
      _mm_storeu_si128(reinterpret_cast<__m128i*>(q.data()),
                       DivideLanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(n.data())), c.divider));
      for (int i = 0; i < 4; ++i) ASSERT_EQ(q[i], n[i] / c.divisor) << c.name << " lane " << i << " " << n[i];
    }
  }
}
#endif

TEST(ExactDivider, EveryNumeratorOfAStretchOverAByteRange) {
  for (std::uint32_t d = 1; d <= 255; ++d) {
    const ExactDivider divide(d, 255 * 255);
    for (std::uint32_t n = 0; n <= 255 * 255; ++n) ASSERT_EQ(divide(n), n / d) << n << " / " << d;
  }
}

TEST(StretchQuotient, EveryPixelOverEveryRangeMatchesIntegerDivision) {
  for (int range = 1; range <= 255; ++range) {
    for (int above = 0; above <= 255; ++above) ASSERT_EQ(StretchQuotient(above, range), above * 255 / range) << above << " / " << range;
  }
}

TEST(ExactDivider, NumeratorsUpToTheLargest32BitSum) {
  constexpr std::uint32_t kMost = ExactDivider::kMostNumerator;
  const std::uint32_t divisors[] = {1, 2, 3, 7, 255, 256, 641, 65'537, 1'000'003, 16'777'215, 1u << 30, kMost};
  TestRandom random(99);
  for (const std::uint32_t d : divisors) {
    const ExactDivider divide(d, kMost);
    // The numerators around the last quotients, where the excess of the magic adds up most, and random ones.
    for (std::uint32_t q = kMost / d, step = 0; step < 2000 && q > 0; --q, ++step) {
      for (const std::uint64_t n : {std::uint64_t{q} * d - 1, std::uint64_t{q} * d, std::uint64_t{q} * d + d - 1}) {
        if (n > kMost) continue;
        ASSERT_EQ(divide(static_cast<std::uint32_t>(n)), n / d) << n << " / " << d;
      }
    }
    for (int i = 0; i < 100'000; ++i) {
      const auto n = static_cast<std::uint32_t>(random.Next() % (std::uint64_t{kMost} + 1));
      ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
    ASSERT_EQ(divide(kMost), kMost / d);
  }
}

enum class Fill { kRandom, kAllBright, kBrightAndNearly };

PassImage MakeImage(int width, int height, Fill fill, std::uint64_t seed) {
  PassImage image(width, height);
  TestRandom random(seed);
  image.Fill([&](int x, int y) {
    switch (fill) {
      case Fill::kRandom: return random.Below(256);
      case Fill::kAllBright: return 255;
      case Fill::kBrightAndNearly: return (x + y) % 3 == 0 ? 254 : 255;
    }
    return 0;
  });
  return image;
}

// Plain window sums divided by their counts.
std::vector<std::uint8_t> PlainMeans(const PassImage& image, int radius) {
  std::vector<std::uint8_t> means(image.pixels().size());
  ForEachWindowSum<1>(
      image.width(), image.height(), radius, [&](int x, int y) { return WindowValues<1>{image.at(x, y)}; },
      [&](int x, int y, const WindowValues<1>& sum, std::int64_t count) {
        means[static_cast<std::size_t>(y) * image.width() + x] = static_cast<std::uint8_t>(sum[0] / count);
      });
  return means;
}

// Width, height, radius: windows inside and clipped on every side, r = 0, wider and taller than the image, and the
// engine's image size with its widest window.
using Shape = std::tuple<int, int, int>;

std::string ShapeName(const std::tuple<Shape, Fill>& param) {
  const auto& [shape, fill] = param;
  const auto& [width, height, radius] = shape;
  const char* fills[] = {"Random", "AllBright", "BrightAndNearly"};
  return std::to_string(width) + "x" + std::to_string(height) + "r" + std::to_string(radius) +
         fills[static_cast<int>(fill)];
}

class ByteMeansAgainstPlainDivision : public ::testing::TestWithParam<std::tuple<Shape, Fill>> {};

TEST_P(ByteMeansAgainstPlainDivision, EveryPositionMatches) {
  const auto [shape, fill] = GetParam();
  const auto [width, height, radius] = shape;
  const PassImage image = MakeImage(width, height, fill, static_cast<std::uint64_t>(width * 31 + radius));
  const std::vector<std::uint8_t> expected = PlainMeans(image, radius);
  const ScratchVector<std::uint8_t> means = ByteLocalMeans(image.view(), radius);
  ASSERT_EQ(std::vector<std::uint8_t>(means.begin(), means.end()), expected);

  // The same rows with the sums kept in 64 bits, as for areas whose sums outgrow 32 bits.
  std::vector<std::uint8_t> wide(expected.size());
  const ByteWindowMeans windows(width, height, radius);
  auto fillRow = [&](int y, std::int64_t* values) { WidenRow(image.view().rows[y], width, values); };
  auto visitRow = [&](int y, const WindowSumRow<1, std::int64_t>& row) {
    windows.Row(row, &wide[static_cast<std::size_t>(y) * width]);
  };
  ForEachWindowSumRowOfBand<1, std::int64_t>(width, height, ClampRadius(radius), 0, height, fillRow, visitRow);
  EXPECT_EQ(wide, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ByteMeansAgainstPlainDivision,
    ::testing::Combine(::testing::Values(std::make_tuple(23, 17, 0), std::make_tuple(23, 17, 1),
                                         std::make_tuple(40, 31, 4), std::make_tuple(9, 40, 12),
                                         std::make_tuple(16, 3, 2), std::make_tuple(5, 5, 100),
                                         std::make_tuple(1, 1, 3), std::make_tuple(1, 9, 1),
                                         std::make_tuple(120, 90, 40), std::make_tuple(388, 374, 128)),
                       ::testing::Values(Fill::kRandom, Fill::kAllBright, Fill::kBrightAndNearly)),
    [](const auto& info) { return ShapeName(info.param); });

// The direct 3 x 3 smoothing against the same plain means, on images one and two pixels wide or high too.
TEST(BoxSmooth3, MatchesPlainMeansOfRadiusOne) {
  const Shape shapes[] = {{1, 1, 1}, {1, 7, 1}, {7, 1, 1}, {2, 2, 1}, {2, 9, 1}, {9, 2, 1}, {3, 3, 1}, {37, 29, 1}};
  for (const auto& [width, height, radius] : shapes) {
    for (const Fill fill : {Fill::kRandom, Fill::kAllBright, Fill::kBrightAndNearly}) {
      const PassImage original = MakeImage(width, height, fill, static_cast<std::uint64_t>(width * 7 + height));
      PassImage smoothed(original);
      EngineBoxSmooth3(smoothed.view());
      ASSERT_EQ(smoothed.pixels(), PlainMeans(original, radius)) << width << "x" << height;
    }
  }
}

// The edge density against plain window sums and plain division, with masked pixels and flat codes, for windows
// whose counts the dividers cover and for windows of more than 2^16 positions, which divide plainly.
TEST(EdgeDensity, MatchesPlainArithmetic) {
  const Shape shapes[] = {{61, 47, 0}, {61, 47, 1}, {61, 47, 4}, {61, 47, 16}, {61, 47, 200}, {300, 260, 150}};
  const std::array<int, 120>& factor = EdgeDensityFactor();
  for (const auto& [width, height, radius] : shapes) {
    TestRandom random(static_cast<std::uint64_t>(width + radius));
    PassImage binary(width, height);
    binary.Fill([&](int x, int y) { return ((x / 3 + y / 4) % 2 == 0) != (random.Below(7) == 0) ? 255 : 0; });
    PassImage field(width, height);
    field.Fill([&](int, int) { return random.Below(128) | (random.Below(5) == 0 ? kBackgroundBit : 0); });
    auto counted = [&](int x, int y) {
      return x >= 1 && y >= 1 && x <= width - 2 && y <= height - 2 && (field.at(x, y) & kBackgroundBit) == 0;
    };
    auto edge = [&](int x, int y) {
      int sum = 0;
      for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx) sum += binary.at(nx, ny);
      return sum > 8 && sum < 2287;
    };
    std::vector<std::uint8_t> expected(binary.pixels().size());
    ForEachWindowSum<2>(
        width, height, radius,
        [&](int x, int y) {
          const bool c = counted(x, y);
          return WindowValues<2>{c ? 1 : 0, c && edge(x, y) ? 1 : 0};
        },
        [&](int x, int y, const WindowValues<2>& sums, std::int64_t) {
          std::int64_t v = sums[0] == 0 ? 0 : sums[1] * 255 / sums[0];
          const int code = field.at(x, y) & 0x7F;
          if (sums[0] != 0 && code < 120) v = v * factor[code] / 100;
          expected[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(v);
        });
    PassImage density(binary);
    EngineEdgeDensity(density.view(), field.view(), radius);
    EXPECT_EQ(density.pixels(), expected) << width << "x" << height << " radius " << radius;
  }
}

}  // namespace
}  // namespace sarn::engine
