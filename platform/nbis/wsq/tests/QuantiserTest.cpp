// Quantisation error bounds, bit allocation on degenerate statistics, and the stored number forms.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "BitAllocation.h"
#include "Filters.h"
#include "Quantiser.h"
#include "ScaledNumber.h"
#include "SubbandLayout.h"
#include "TestImages.h"
#include "Transform.h"

namespace sarn::wsq {
namespace {

TEST(Quantiser, EveryCodedCoefficientComesBackWithinItsBound) {
  const auto image = test::RidgeImage(320, 300);
  std::vector<double> coefficients(image.pixels.begin(), image.pixels.end());
  for (double& c : coefficients) c = (c - 128.0) / 1.0;
  const SubbandLayout layout = BuildLayout(image.width, image.height);
  ForwardTransform(coefficients, image.width, layout, ExpandFilters(StandardTransformTable()));
  const auto table = AllocateBits(SubbandVariances(coefficients, image.width, layout),
                                  SubbandPeaks(coefficients, image.width, layout), 0.75);
  ASSERT_TRUE(table.has_value());
  const double c = table->binCentre.Value();
  int coded = 0;
  for (int k = 0; k < kSubbandCount; ++k) {
    if (table->binWidth[k].mantissa == 0) continue;
    ++coded;
    const double q = table->binWidth[k].Value();
    const double z = table->zeroBin[k].Value();
    const double bound = std::max(z / 2.0, (1.0 - c) * q) + 1e-9;
    const Rect& band = layout.subbands[k];
    for (int y = band.y; y < band.y + band.height; ++y) {
      for (int x = band.x; x < band.x + band.width; ++x) {
        const double a = coefficients[static_cast<std::size_t>(y) * image.width + x];
        ASSERT_LE(std::fabs(Dequantise(Quantise(a, q, z), q, z, c) - a), bound) << "subband " << k;
      }
    }
  }
  EXPECT_GT(coded, 30);
}

TEST(Quantiser, DeadZoneAndBinEdges) {
  EXPECT_EQ(Quantise(0.6, 1.0, 1.2), 0);
  EXPECT_EQ(Quantise(-0.6, 1.0, 1.2), 0);
  EXPECT_EQ(Quantise(0.61, 1.0, 1.2), 1);
  EXPECT_EQ(Quantise(1.59, 1.0, 1.2), 1);
  EXPECT_EQ(Quantise(1.61, 1.0, 1.2), 2);
  EXPECT_EQ(Quantise(-1.61, 1.0, 1.2), -2);
  EXPECT_DOUBLE_EQ(Dequantise(1, 1.0, 1.2, 0.44), 0.56 + 0.6);
  EXPECT_DOUBLE_EQ(Dequantise(-2, 1.0, 1.2, 0.44), -1.56 - 0.6);
  EXPECT_EQ(Quantise(1e300, 1e-3, 1e-3), 1000000000000);
}

TEST(BitAllocation, SmallAndFlatSubbandsAreDroppedAndNothingCodedIsFine) {
  std::array<double, kSubbandCount> variances{};
  std::array<double, kSubbandCount> peaks{};
  auto table = AllocateBits(variances, peaks, 0.75);
  ASSERT_TRUE(table.has_value());
  for (int k = 0; k < kSubbandCount; ++k) EXPECT_EQ(table->binWidth[k].mantissa, 0u) << k;
  EXPECT_EQ(table->binCentre, (ScaledNumber{2, 44}));

  variances.fill(1.0);  // below 1.01: dropped
  variances[0] = 400.0;
  peaks[0] = 2000.0;
  table = AllocateBits(variances, peaks, 0.75);
  ASSERT_TRUE(table.has_value());
  EXPECT_GT(table->binWidth[0].mantissa, 0u);
  // The rate model alone would ask for far more than 16 bits; the width keeps the peak inside the escape.
  EXPECT_GE(table->binWidth[0].Value(), 2000.0 / 65535.0);
  for (int k = 1; k < kSubbandCount; ++k) EXPECT_EQ(table->binWidth[k].mantissa, 0u) << k;
}

struct CodingCase {
  const char* name;
  double variance;  // of subband 59; every other coded subband has 1000
  bool coded;
  bool atFiveSigmaOrMore;
};

// A subband whose variance reaches 1.01 is coded even where its bins come out 5 sigma wide or more; it then
// leaves the rate sum, so the other subbands get the widths they get when it is not coded at all.
TEST(BitAllocation, EverySubbandFromTheMinimumVarianceIsCoded) {
  const CodingCase cases[] = {
      {"below the minimum", 1.0, false, false},
      {"at the minimum", 1.01, true, true},
      {"weak", 1.5, true, true},
      {"strong", 1000.0, true, false},
  };
  std::array<double, kSubbandCount> peaks{};
  peaks.fill(1.0);
  std::optional<QuantisationTable> dropped;
  for (const auto& c : cases) {
    std::array<double, kSubbandCount> variances{};
    for (int k = 0; k < kCodedSubbandCount; ++k) variances[k] = 1000.0;
    variances[59] = c.variance;
    const auto table = AllocateBits(variances, peaks, 0.75);
    ASSERT_TRUE(table.has_value()) << c.name;
    EXPECT_EQ(table->binWidth[59].mantissa != 0, c.coded) << c.name;
    if (c.coded) {
      EXPECT_EQ(table->binWidth[59].Value() >= 5.0 * std::sqrt(c.variance), c.atFiveSigmaOrMore) << c.name;
      EXPECT_GT(table->zeroBin[59].mantissa, 0u) << c.name;
    }
    if (!c.coded) dropped = table;
    if (c.atFiveSigmaOrMore) {
      ASSERT_TRUE(dropped.has_value());
      for (int k = 0; k < 59; ++k) EXPECT_EQ(table->binWidth[k], dropped->binWidth[k]) << c.name << " " << k;
    }
  }
}

struct VarianceCase {
  const char* name;
  double lowAmplitude;  // subbands 0..3 alternate between +a and -a
  bool whole;
};

// At 256 x 256 subbands 0..3 are 8 x 8 with central windows of 6 x 3, which hold as many +a as -a: their
// variances add up to 4 * 18 / 17 * a^2. Subband 20 (16 x 16) has 16 values of 50 in its first row, above its
// window.
TEST(BitAllocation, LowContrastImagesTakeTheirVariancesOverWholeSubbands) {
  const VarianceCase cases[] = {
      {"faint", 10.0, true},
      {"just below the sum", 68.7, true},
      {"just above the sum", 68.8, false},
      {"strong", 100.0, false},
  };
  constexpr int kSide = 256;
  const SubbandLayout layout = BuildLayout(kSide, kSide);
  const Rect& band20 = layout.subbands[20];
  ASSERT_EQ(band20.width * band20.height, 256);
  for (const auto& c : cases) {
    std::vector<double> coefficients(static_cast<std::size_t>(kSide) * kSide, 0.0);
    auto at = [&](int x, int y) -> double& { return coefficients[static_cast<std::size_t>(y) * kSide + x]; };
    for (int k = 0; k < 4; ++k) {
      const Rect& band = layout.subbands[k];
      for (int y = band.y; y < band.y + band.height; ++y) {
        for (int x = band.x; x < band.x + band.width; ++x) at(x, y) = (x + y) % 2 == 0 ? c.lowAmplitude : -c.lowAmplitude;
      }
    }
    for (int x = band20.x; x < band20.x + band20.width; ++x) at(x, band20.y) = 50.0;
    const auto variances = SubbandVariances(coefficients, kSide, layout);
    const double a2 = c.lowAmplitude * c.lowAmplitude;
    EXPECT_NEAR(variances[0], c.whole ? a2 * 64.0 / 63.0 : a2 * 18.0 / 17.0, 1e-9 * a2) << c.name;
    EXPECT_NEAR(variances[20], c.whole ? (16 * 2500.0 - 800.0 * 800.0 / 256.0) / 255.0 : 0.0, 1e-9) << c.name;
  }
}

TEST(BitAllocation, VarianceOfAWindowUnderTwoSamplesIsZero) {
  const SubbandLayout layout = BuildLayout(32, 32);  // subbands 0..3 are 1 x 1
  std::vector<double> coefficients(32 * 32, 0.0);
  for (std::size_t i = 0; i < coefficients.size(); ++i) coefficients[i] = static_cast<double>(i % 7) * 30.0;
  const auto variances = SubbandVariances(coefficients, 32, layout);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(variances[k], 0.0) << k;
  EXPECT_GT(variances[59], 1.01);
  EXPECT_EQ(variances[60], 0.0);
}

struct ScaledCase {
  double value;
  std::uint32_t max;
  ScaledNumber expected;
};

TEST(ScaledNumber, LargestExponentThatFitsTheField) {
  const ScaledCase cases[] = {
      {0.44, 0xFFFF, {5, 44000}},   {127.3456, 0xFFFF, {2, 12735}}, {255.0, 0xFFFF, {2, 25500}},
      {0.0, 0xFFFF, {0, 0}},        {65535.0, 0xFFFF, {0, 65535}},  {0.85269867900940344, 0xFFFFFFFF, {9, 852698679}},
  };
  for (const auto& c : cases) {
    const auto scaled = ToScaled(c.value, c.max);
    ASSERT_TRUE(scaled.has_value()) << c.value;
    EXPECT_EQ(*scaled, c.expected) << c.value;
  }
  EXPECT_FALSE(ToScaled(65535.6, 0xFFFF).has_value());
  EXPECT_FALSE(ToScaled(-1.0, 0xFFFF).has_value());
}

}  // namespace
}  // namespace sarn::wsq
