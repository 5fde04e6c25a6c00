// Distances, the direction of a line and the trigonometric tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/EngineGeometry.h"

namespace sarn::engine {
namespace {

TEST(EngineGeometry, DistanceWorkedValues) {
  const struct {
    int32_t a, b, distance;
  } cases[] = {{3, 4, 5},       {6, 8, 11},      {9000, 0, 8193}, {8192, 0, 8193}, {0, 8192, 8193},
               {10, 0, 11},     {5, 0, 5},       {0, 0, 1},       {-3, -4, 5},     {-6, 8, 11},
               {8193, 0, 8193}, {6000, 6000, 8193}, {INT32_MIN, 0, 8193}, {5792, 5792, 8191}};
  for (const auto& c : cases) EXPECT_EQ(EngineDistance(c.a, c.b), c.distance) << c.a << ", " << c.b;
}

TEST(EngineGeometry, DistanceIsTheSquareRootWithItsLowestBitSet) {
  for (int32_t a = 0; a <= 8192; a += 37) {
    for (int32_t b = 0; b <= 8192; b += 411) {
      const int64_t sum = int64_t{a} * a + int64_t{b} * b;
      if (sum > (int64_t{1} << 26)) continue;
      const auto root = static_cast<int32_t>(std::sqrt(static_cast<double>(sum)));
      const int32_t distance = EngineDistance(a, b);
      EXPECT_TRUE(distance == (root | 1) || distance == ((root + 1) | 1) || distance == ((root - 1) | 1))
          << a << ", " << b << " gave " << distance;
    }
  }
}

TEST(EngineGeometry, ThreeTermDistance) {
  EXPECT_EQ(EngineDistance(2, 3, 6), 7);
  EXPECT_EQ(EngineDistance(0, 0, 0), 1);
  EXPECT_EQ(EngineDistance(0, 0, 5), 5);
  EXPECT_EQ(EngineDistance(8192, 0, 0), 8193);
  EXPECT_EQ(EngineDistance(5000, 5000, 5000), 8193);
  EXPECT_EQ(EngineDistance(1, 1, 9000), 8193);
}

TEST(EngineGeometry, TablesHoldTheRoundedValues) {
  const auto sine = EngineSineTable();
  const auto cosine = EngineCosineTable();
  EXPECT_EQ(sine[20], 5000);
  EXPECT_EQ(cosine[60], 0);
  EXPECT_EQ(sine[60], 10000);
  EXPECT_EQ(cosine[120], -10000);
  for (int i = 0; i < 240; ++i) {
    const double radians = i * 1.5 * std::numbers::pi / 180.0;
    EXPECT_NEAR(sine[i], 10000 * std::sin(radians), 0.5) << i;
    EXPECT_NEAR(cosine[i], 10000 * std::cos(radians), 0.5) << i;
  }
  EXPECT_EQ(EngineArctangent(0, 0), 60);
  EXPECT_EQ(EngineArctangent(1, 1), 30);
  EXPECT_EQ(EngineArctangent(0, 49), 0);
  EXPECT_EQ(EngineArctangent(49, 0), 60);
  for (int e = 0; e < 50; ++e) {
    for (int f = 0; f < 50; ++f) {
      if (e == 0 && f == 0) continue;
      const double steps = std::atan2(e, f) * 180.0 / std::numbers::pi / 1.5;
      EXPECT_NEAR(EngineArctangent(e, f), steps, 0.5) << e << ", " << f;
    }
  }
}

TEST(EngineGeometry, LineAngleByQuadrant) {
  const EnginePoint origin{100, 100};
  const struct {
    EnginePoint to;
    int32_t angle;
  } cases[] = {
      {{110, 100}, 0},   {{100, 110}, 60},  {{90, 100}, 120}, {{100, 90}, 180}, {{110, 110}, 30},
      {{90, 110}, 90},   {{90, 90}, 150},   {{110, 90}, 210}, {{100, 100}, 180}, {{5000, 101}, 0},
      {{-4900, 100}, 120}, {{100, -4900}, 180}, {{1100, 99}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EngineLineAngle(origin, c.to), c.angle) << c.to.x << ", " << c.to.y;
  }
}

}  // namespace
}  // namespace sarn::engine
