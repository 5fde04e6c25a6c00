#include "engine/EngineGeometry.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace sarn::engine {
namespace {

constexpr double kDegreesPerStep = 1.5;
constexpr int64_t kLargestSumOfSquares = int64_t{1} << 26;
constexpr int32_t kSearchStart = 8192;
constexpr int32_t kSearchFirstStep = 4096;
constexpr int32_t kFlatArctangent = 60;  // entry (0, 0)

double Radians(double steps) { return steps * kDegreesPerStep * std::numbers::pi / 180.0; }

struct Tables {
  std::array<int32_t, kEngineFullTurn> sine{};
  std::array<int32_t, kEngineFullTurn> cosine{};
  std::array<std::array<int32_t, kEngineArctangentSide>, kEngineArctangentSide> arctangent{};

  Tables() {
    for (int i = 0; i < kEngineFullTurn; ++i) {
      sine[i] = static_cast<int32_t>(std::lround(kEngineTrigScale * std::sin(Radians(i))));
      cosine[i] = static_cast<int32_t>(std::lround(kEngineTrigScale * std::cos(Radians(i))));
    }
    for (int e = 0; e < kEngineArctangentSide; ++e) {
      for (int f = 0; f < kEngineArctangentSide; ++f) {
        const double degrees = std::atan2(e, f) * 180.0 / std::numbers::pi;
        arctangent[e][f] = static_cast<int32_t>(std::lround(degrees / kDegreesPerStep));
      }
    }
    arctangent[0][0] = kFlatArctangent;
  }
};

// Built once, on first use; the initialisation of a function-local static is thread-safe.
const Tables& SharedTables() {
  static const Tables tables;
  return tables;
}

int32_t SquareRootSearch(int64_t sumOfSquares) {
  int64_t value = kSearchStart;
  for (int64_t step = kSearchFirstStep; step >= 1; step /= 2) {
    value += sumOfSquares < value * value ? -step : step;
  }
  return static_cast<int32_t>(value);
}

int32_t DistanceOf(std::initializer_list<int32_t> terms) {
  int64_t sum = 0;
  for (int32_t term : terms) {
    const int64_t magnitude = std::llabs(int64_t{term});
    if (magnitude > kEngineLongestDistance) return kEngineLongestDistance + 1;
    sum += magnitude * magnitude;
  }
  if (sum > kLargestSumOfSquares) return kEngineLongestDistance + 1;
  return SquareRootSearch(sum);
}

}  // namespace

std::span<const int32_t, kEngineFullTurn> EngineSineTable() { return SharedTables().sine; }
std::span<const int32_t, kEngineFullTurn> EngineCosineTable() { return SharedTables().cosine; }

int32_t EngineArctangent(int32_t e, int32_t f) { return SharedTables().arctangent[e][f]; }

int32_t EngineDistance(int32_t a, int32_t b) { return DistanceOf({a, b}); }
int32_t EngineDistanceOfSquares(int64_t sumOfSquares) { return SquareRootSearch(sumOfSquares); }
int32_t EngineDistance(int32_t a, int32_t b, int32_t c) { return DistanceOf({a, b, c}); }

int32_t EngineLineAngle(EnginePoint from, EnginePoint to) {
  const int64_t dx = int64_t{to.x} - from.x;
  const int64_t dy = int64_t{to.y} - from.y;
  int64_t ax = std::llabs(dx);
  int64_t ay = std::llabs(dy);
  while (ax >= kEngineArctangentSide || ay >= kEngineArctangentSide) {
    ax /= 2;
    ay /= 2;
  }
  int32_t g = EngineArctangent(static_cast<int32_t>(ay), static_cast<int32_t>(ax));
  if (dx <= 0) {
    g = dy <= 0 ? g + 120 : 120 - g;
  } else if (dy < 0) {
    g = kEngineFullTurn - g;
  }
  return g % kEngineFullTurn;
}

}  // namespace sarn::engine
