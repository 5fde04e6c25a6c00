// The engine's angles and distances: angles in steps of 1.5 degrees (240 to a full turn, y pointing down),
// sines and cosines scaled by 10000, distances in whole pixels.
#pragma once

#include <cstdint>
#include <span>

namespace sarn::engine {

struct EnginePoint {
  int32_t x = 0;
  int32_t y = 0;
};

inline constexpr int32_t kEngineFullTurn = 240;       // direction steps in a full turn
inline constexpr int32_t kEngineTrigScale = 10000;    // scale of the sine and cosine tables
inline constexpr int32_t kEngineArctangentSide = 50;  // the arctangent table covers 0..49 in each axis
inline constexpr int32_t kEngineLongestDistance = 8192;

// round(10000 sin(1.5 i degrees)) and round(10000 cos(1.5 i degrees)) for i = 0..239.
std::span<const int32_t, kEngineFullTurn> EngineSineTable();
std::span<const int32_t, kEngineFullTurn> EngineCosineTable();

// round(atan2(e, f) in degrees / 1.5) for e = |dy| and f = |dx| in 0..49; entry (0, 0) is 60.
int32_t EngineArctangent(int32_t e, int32_t f);

// sqrt(a² + b²) found by a halving search, with its lowest bit set (25 gives 5, 100 gives 11, 0 gives 1);
// 8193 when a or b exceeds 8192 in magnitude or the sum of squares exceeds 2^26. Signs do not matter.
int32_t EngineDistance(int32_t a, int32_t b);
int32_t EngineDistance(int32_t a, int32_t b, int32_t c);
// The halving search itself, for a sum of squares 0..2^26.
int32_t EngineDistanceOfSquares(int64_t sumOfSquares);

// The direction code 0..239 of the vector from `from` to `to` (0 = +x, 60 = +y, 120 = -x, 180 = -y).
int32_t EngineLineAngle(EnginePoint from, EnginePoint to);

}  // namespace sarn::engine
