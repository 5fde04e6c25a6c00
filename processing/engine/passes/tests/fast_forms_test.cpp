// The faster forms inside the orientation and smoothing passes against plain forms of the same arithmetic:
// any input on which they part is a changed output byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "OrientationEstimator.h"
#include "OrientedKernelTable.h"
#include "PassImage.h"
#include "RidgeSmoothing.h"
#include "Smoothing.h"
#include "WindowEstimates.h"

namespace sarn::engine {
namespace {

using testing::PassImage;
using testing::TestRandom;

// The estimator written out step by step: pairs tried in order with branches, integer divisions.
struct PlainPair {
  int code, lower, upper, beyondLower, beyondUpper;
};
constexpr PlainPair kPlainPairs[] = {{45, 1, 2, 0, 3}, {75, 2, 3, 1, 0}, {105, 3, 0, 2, 1}, {15, 0, 1, 3, 2}};

OrientationEstimate PlainEstimate(const DirectionSums& d, std::int64_t flatThreshold, bool withWeakness) {
  const std::int64_t largest = *std::max_element(d.begin(), d.end());
  const PlainPair* chosen = &kPlainPairs[0];
  std::int64_t smallest = d[chosen->lower] + d[chosen->upper];
  for (const PlainPair& pair : kPlainPairs) {
    if (d[pair.lower] + d[pair.upper] < smallest) {
      smallest = d[pair.lower] + d[pair.upper];
      chosen = &pair;
    }
  }
  const std::int64_t l = d[chosen->lower], u = d[chosen->upper];
  const std::int64_t bl = d[chosen->beyondLower], bu = d[chosen->beyondUpper];
  OrientationEstimate e;
  const std::int64_t den = l + u + bl + bu - 4 * largest;
  if (den == 0) return e;
  const std::int64_t delta = ((u - l) + 3 * (bu - bl)) * 15 / den;
  e.code = static_cast<int>(chosen->code + delta);
  if (e.code == 120) e.code = 0;
  if (!withWeakness) return e;
  const std::int64_t lo = u < l ? u : l;
  const std::int64_t hi = u < l ? bl : bu;
  const std::int64_t t = (hi - lo) * (15 - std::llabs(delta)) / 30;
  const std::int64_t loShrunk = lo < t ? 0 : lo - t;
  e.weakness = hi + t == 0 ? 255 : static_cast<int>(loShrunk * 255 / (hi + t));
  if (flatThreshold >= 0 && largest <= flatThreshold) e.weakness = 255;
  return e;
}

void ExpectSameEstimate(const DirectionSums& d, std::int64_t flatThreshold) {
  const OrientationEstimate plain = PlainEstimate(d, flatThreshold, true);
  const OrientationEstimate fast = EstimateOrientation(d, flatThreshold);
  ASSERT_EQ(fast.code, plain.code) << d[0] << " " << d[1] << " " << d[2] << " " << d[3];
  ASSERT_EQ(fast.weakness, plain.weakness) << d[0] << " " << d[1] << " " << d[2] << " " << d[3];
  ASSERT_EQ(EstimateOrientationCode(d).code, PlainEstimate(d, -1, false).code);
}

TEST(EstimatorAgainstPlainForm, RandomSumsOfEveryScale) {
  TestRandom random(7);
  // From sums a few differences wide to the largest a window of the widest radius can hold, plus negative ones
  // and sums wider than a double holds exactly.
  const std::int64_t scales[] = {4, 40, 1000, 318750, 1 << 22, std::int64_t{1} << 40, std::int64_t{1} << 55};
  for (const std::int64_t scale : scales) {
    for (int i = 0; i < 40000; ++i) {
      DirectionSums d;
      for (std::int64_t& v : d) v = static_cast<std::int64_t>(random.Next() % static_cast<std::uint64_t>(scale));
      if (i % 7 == 0) d[random.Below(4)] = d[random.Below(4)];  // ties between pairs
      if (i % 11 == 0) d[random.Below(4)] = -d[random.Below(4)];
      ExpectSameEstimate(d, i % 3 == 0 ? -1 : static_cast<std::int64_t>(random.Next() % scale));
    }
  }
}

TEST(EstimatorAgainstPlainForm, EverySmallSumCombination) {
  constexpr int kMost = 24;
  for (int a = 0; a <= kMost; ++a)
    for (int b = 0; b <= kMost; ++b)
      for (int c = 0; c <= kMost; ++c)
        for (int d = 0; d <= kMost; ++d) ExpectSameEstimate({a, b, c, d}, (a + b) % 9);
}

// Raw window sums up to the largest the row estimate takes, with ties, equal sums and zeros; the flat threshold
// below, inside and above their range.
TEST(RowEstimateAgainstPlainForm, EveryLaneMatchesThePlainEstimator) {
  TestRandom random(3);
  for (const std::int64_t scale : {std::int64_t{3}, std::int64_t{60}, std::int64_t{5000}, kVectorSumLimit}) {
    for (const std::int64_t flat : {std::int64_t{-1}, std::int64_t{0}, scale / 3, kVectorSumLimit * 4}) {
      std::vector<RawWindowSums> sums(4003);
      for (RawWindowSums& s : sums) {
        for (std::int32_t& v : s) v = static_cast<std::int32_t>(random.Next() % static_cast<std::uint64_t>(scale));
        if (random.Below(5) == 0) s[random.Below(4)] = s[random.Below(4)];
        if (random.Below(9) == 0) s = {s[0], s[0], s[0], s[0]};
        if (random.Below(9) == 0) s[random.Below(4)] = 0;
      }
      const auto most = static_cast<std::int32_t>(kVectorSumLimit - 1);
      sums.back() = {most, 0, most, 0};
      std::vector<OrientationEstimate> estimates(sums.size());
      std::vector<OrientationEstimate> codes(sums.size());
      EstimateRow<true>(sums.data(), static_cast<int>(sums.size()), flat, estimates.data());
      EstimateRow<false>(sums.data(), static_cast<int>(sums.size()), flat, codes.data());
      for (std::size_t i = 0; i < sums.size(); ++i) {
        const DirectionSums weighted = WeightDirectionSums({sums[i][0], sums[i][1], sums[i][2], sums[i][3]}, false);
        const OrientationEstimate plain = PlainEstimate(weighted, flat, true);
        ASSERT_EQ(estimates[i].code, plain.code) << i;
        ASSERT_EQ(estimates[i].weakness, plain.weakness) << i << " " << sums[i][0] << " " << sums[i][1] << " "
                                                         << sums[i][2] << " " << sums[i][3];
        ASSERT_EQ(codes[i].code, plain.code) << i;
        ASSERT_EQ(codes[i].weakness, kNoOrientationWeakness) << i;
      }
    }
  }
}

TEST(KernelWeightSumQuotient, EveryKernelSumOverBytes) {
  for (int sum = 0; sum <= 255 * kKernelWeightSum; ++sum) {
    ASSERT_EQ(kOverKernelWeightSum(static_cast<std::uint32_t>(sum)), static_cast<std::uint32_t>(sum / kKernelWeightSum)) << sum;
  }
}

TEST(EstimatorQuotient, MatchesIntegerDivisionAtTheEdges) {
  const std::int64_t kExact = std::int64_t{1} << 53;
  std::vector<std::int64_t> values = {0, 1, 2, 3, 7, 15, 30, 255, 510, 65535, 112211, 318750, 1 << 22,
                                      std::numeric_limits<std::int32_t>::max(), std::int64_t{1} << 32,
                                      kExact - 1, kExact, kExact + 1, std::numeric_limits<std::int64_t>::max() / 2};
  TestRandom random(11);
  for (int i = 0; i < 200; ++i) values.push_back(static_cast<std::int64_t>(random.Next() >> (11 + i % 50)));
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  for (const std::int64_t n : values) {
    for (const std::int64_t d : values) {
      if (d == 0) continue;
      for (const std::int64_t step : {-1, 0, 1}) {  // quotients just below, at and above an integer
        const std::int64_t near = n / d * d + step;
        ASSERT_EQ(estimator_detail::Quotient(near, d), near / d) << near << " / " << d;
      }
      ASSERT_EQ(estimator_detail::Quotient(n, d), n / d) << n << " / " << d;
    }
  }
}

// Codes in runs of random length, the flat ones and the mask bit among them.
PassImage RandomCodeRuns(int width, int height, TestRandom& random) {
  PassImage codes(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const int runEnd = std::min(width, x + 1 + random.Below(40));
      const int code = random.Below(8) == 0 ? 120 + random.Below(8) : random.Below(120);
      for (; x < runEnd; ++x) codes.at(x, y) = static_cast<std::uint8_t>(code | (random.Below(4) == 0 ? 0x80 : 0));
    }
  }
  return codes;
}

// Width, height, and whether the image holds only 0 and 255: the smoothing of whole rows against the value of
// every pixel on its own.
class RowSmoothingAgainstPixels : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(RowSmoothingAgainstPixels, OrientedSmoothMatchesSmoothAlongOrientation) {
  const auto [width, height, binary] = GetParam();
  TestRandom random(static_cast<std::uint64_t>(width * 131 + height + (binary ? 7 : 0)));
  PassImage image(width, height);
  image.Fill([&](int, int) { return binary ? (random.Below(2) ? 255 : 0) : random.Below(256); });
  const PassImage codes = RandomCodeRuns(width, height, random);
  const PassImage before(image);
  EngineOrientedSmooth(image.view(), codes.view());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(image.at(x, y), SmoothAlongOrientation(before.view(), x, y, codes.at(x, y) & 0x7F)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RowSmoothingAgainstPixels,
                         ::testing::Values(std::tuple{96, 80, false}, std::tuple{96, 80, true},
                                           std::tuple{29, 31, false}, std::tuple{13, 40, false},
                                           std::tuple{12, 12, false}, std::tuple{200, 14, true}));

// One code over the whole image, for every code: the pixels whose kernels reach the margin (the rows and columns
// within the kernel's reach of each side, the corners among them) against their value on its own.
TEST(RowSmoothingAgainstPixels, EveryCodeAtEveryPixelNearTheBorder) {
  constexpr int kWidth = 37;
  constexpr int kHeight = 29;
  TestRandom random(29);
  PassImage grey(kWidth, kHeight);
  grey.Fill([&](int, int) { return random.Below(256); });
  for (int code = 0; code < kOrientationCodes; ++code) {
    PassImage image(grey);
    PassImage codes(kWidth, kHeight);
    codes.Fill([&](int, int) { return code; });
    EngineOrientedSmooth(image.view(), codes.view());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool nearBorder = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y}) < kKernelReach;
        if (!nearBorder) continue;
        ASSERT_EQ(image.at(x, y), SmoothAlongOrientation(grey.view(), x, y, code)) << code << ": " << x << "," << y;
      }
    }
  }
}

// The level smoothing as a scan of every pixel per round.
void PlainLevelSmooth(PassImage& s, const PassImage& b, PassImage& a) {
  for (;;) {
    const PassImage before(s);
    bool anyLevel = false;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        const int level = a.at(x, y) & kLevelBits;
        if (level == 0) continue;
        anyLevel = true;
        s.at(x, y) = static_cast<std::uint8_t>(SmoothAlongOrientation(before.view(), x, y, b.at(x, y) & 0x7F));
        a.at(x, y) = static_cast<std::uint8_t>((a.at(x, y) & ~kLevelBits) | (level - 1));
      }
    }
    if (!anyLevel) return;
  }
}

TEST(LevelSmoothAgainstPlainForm, EveryLevelAndTheOtherBitsKept) {
  for (const auto& [width, height] : {std::pair{90, 70}, {17, 23}, {5, 4}}) {
    TestRandom random(static_cast<std::uint64_t>(width + height));
    PassImage s(width, height);
    s.Fill([&](int, int) { return random.Below(256); });
    PassImage a(width, height);
    // Levels in patches, as the weakness gives them, over random upper bits.
    a.Fill([&](int x, int y) { return (random.Below(32) << 3) | ((x / 7 + y / 5) % 8 == 0 ? 0 : (x * y) % 8); });
    const PassImage b = RandomCodeRuns(width, height, random);
    PassImage plainS(s);
    PassImage plainA(a);
    PlainLevelSmooth(plainS, b, plainA);
    EngineLevelSmooth(s.view(), b.view(), a.view());
    EXPECT_EQ(s.pixels(), plainS.pixels()) << width << " x " << height;
    EXPECT_EQ(a.pixels(), plainA.pixels()) << width << " x " << height;
  }
}

}  // namespace
}  // namespace sarn::engine
