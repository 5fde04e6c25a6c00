// The AVX2 forms of the codec's loops give the same bits as the plain forms, on the loops alone and on the whole
// transform, and the plain forms compute what they say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "Filters.h"
#include "Kernels.h"
#include "SubbandLayout.h"
#include "TestImages.h"
#include "Transform.h"

namespace sarn::wsq {
namespace {

std::vector<double> RandomValues(std::size_t count, unsigned seed, double spread) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-spread, spread);
  std::vector<double> values(count);
  for (double& v : values) v = value(random);
  return values;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class Avx2Forms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  }
};

TEST(PlainKernels, WeightedSumsAddEveryTapInOrder) {
  const std::vector<double> a{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
  const std::vector<double> b{0.5, 0.25, 0.0, -1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0};
  const double* sources[] = {a.data(), b.data()};
  const double taps[] = {2.0, -1.0};
  std::vector<double> out(a.size());
  PlainKernels().weightedSums(sources, taps, 2, out.data(), static_cast<int>(out.size()));
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(out[k], 2.0 * a[k] - b[k]) << k;
}

TEST(PlainKernels, PixelsRoundHalfUpAndClamp) {
  const std::vector<double> coefficients{0.0, 0.5, -0.5, 1.49, 200.0, -200.0, std::numeric_limits<double>::quiet_NaN()};
  std::vector<std::uint8_t> pixels(coefficients.size());
  PlainKernels().toPixels(coefficients.data(), coefficients.size(), 1.0, 100.0, pixels.data());
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{100, 101, 100, 101, 255, 0, 0}));
}

TEST(PlainKernels, QuantiseFlagsIndicesBeyondTheLimit) {
  const std::vector<double> coefficients{0.5, -0.61, 1.61, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()};
  std::vector<std::int32_t> indices(coefficients.size());
  EXPECT_TRUE(PlainKernels().quantise(coefficients.data(), 3, 1.0, 1.2, 65535, indices.data()));
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], -1);
  EXPECT_EQ(indices[2], 2);
  EXPECT_FALSE(PlainKernels().quantise(coefficients.data() + 3, 1, 1.0, 1.2, 65535, indices.data() + 3));
  EXPECT_FALSE(PlainKernels().quantise(coefficients.data() + 4, 1, 1.0, 1.2, 65535, indices.data() + 4));
  EXPECT_TRUE(PlainKernels().quantise(coefficients.data() + 5, 1, 1.0, 1.2, 65535, indices.data() + 5));
  EXPECT_EQ(indices[5], 0);
}

TEST_F(Avx2Forms, WeightedSumsMatchThePlainFormForEveryRemainder) {
  const std::vector<double> taps = RandomValues(9, 1, 1.0);
  std::vector<std::vector<double>> rows;
  for (unsigned t = 0; t < taps.size(); ++t) rows.push_back(RandomValues(67, 10 + t, 300.0));
  std::vector<const double*> sources;
  for (const auto& row : rows) sources.push_back(row.data());
  for (const int count : {0, 1, 7, 8, 9, 16, 63, 64, 67}) {
    std::vector<double> plain(67, 0.0);
    std::vector<double> avx2(67, 0.0);
    PlainKernels().weightedSums(sources.data(), taps.data(), 9, plain.data(), count);
    Avx2Kernels().weightedSums(sources.data(), taps.data(), 9, avx2.data(), count);
    EXPECT_TRUE(SameBits(plain, avx2)) << count;
  }
}

TEST_F(Avx2Forms, PixelsAndIndicesMatchThePlainForm) {
  std::vector<double> coefficients = RandomValues(1001, 4, 400.0);
  std::vector<double> special = coefficients;  // values either form could get wrong in its own way
  const double extremes[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300, -0.0, 0.22, -0.22};
  for (std::size_t i = 0; i < std::size(extremes); ++i) special[100 * i + 3] = extremes[i];
  for (const auto* values : {&coefficients, &special}) {
    std::vector<std::uint8_t> plainPixels(values->size());
    std::vector<std::uint8_t> avx2Pixels(values->size());
    PlainKernels().toPixels(values->data(), values->size(), 0.71, 127.3, plainPixels.data());
    Avx2Kernels().toPixels(values->data(), values->size(), 0.71, 127.3, avx2Pixels.data());
    EXPECT_EQ(plainPixels, avx2Pixels);
    std::vector<std::int32_t> plainIndices(values->size());
    std::vector<std::int32_t> avx2Indices(values->size());
    const bool plainInRange = PlainKernels().quantise(values->data(), 1001, 0.37, 0.44, 65535, plainIndices.data());
    EXPECT_EQ(Avx2Kernels().quantise(values->data(), 1001, 0.37, 0.44, 65535, avx2Indices.data()), plainInRange);
    EXPECT_EQ(plainInRange, values == &coefficients);
    EXPECT_EQ(plainIndices, avx2Indices);
  }
}

TEST_F(Avx2Forms, WholeTransformGivesTheSameBitsBothWays) {
  const FilterBank filters = ExpandFilters(StandardTransformTable());
  for (const auto& [width, height] : {std::pair{500, 500}, std::pair{151, 167}, std::pair{33, 47}}) {
    const auto source = test::RidgeImage(width, height);
    const SubbandLayout layout = BuildLayout(width, height);
    std::vector<double> plain(source.pixels.begin(), source.pixels.end());
    std::vector<double> avx2 = plain;
    ForwardTransform(plain, width, layout, filters, PlainKernels());
    ForwardTransform(avx2, width, layout, filters, Avx2Kernels());
    EXPECT_TRUE(SameBits(plain, avx2)) << width << "x" << height;
    InverseTransform(plain, width, layout, filters, PlainKernels());
    InverseTransform(avx2, width, layout, filters, Avx2Kernels());
    EXPECT_TRUE(SameBits(plain, avx2)) << width << "x" << height;
  }
}

}  // namespace
}  // namespace sarn::wsq
