// Deterministic seed mixing for the suites: the same numbers on every platform and every run.
#pragma once

#include <cstdint>

namespace sarn::calibrate {

inline uint64_t MixSeed(uint64_t a, uint64_t b) {
  uint64_t x = (a ^ 0xD6E8FEB86659FD93ULL) * 0x9E3779B97F4A7C15ULL + b;
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ULL;
  return x ^ (x >> 32);
}

// Uniform in [0, 1) from a seed.
inline double UnitOf(uint64_t seed) { return double(seed >> 11) / double(1ULL << 53); }

// Uniform in [-1, 1] from a seed.
inline double Signed(uint64_t seed) { return 2.0 * UnitOf(seed) - 1.0; }

}  // namespace sarn::calibrate
