// 32-bit results of arithmetic that parameters or caller records can inflate: computed in 64 bits, saturated.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sarn::engine {

inline int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t a, int32_t b) { return Saturate(int64_t{a} + b); }

// a × b / c truncating toward zero; c > 0.
inline int32_t ScaledBy(int64_t a, int64_t b, int64_t c) {
  const __int128 product = static_cast<__int128>(a) * b;
  const __int128 quotient = product / c;
  if (quotient > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (quotient < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(quotient);
}

// The value brought into 0..modulus-1 (also for negative values).
inline int32_t Wrapped(int64_t value, int32_t modulus) {
  const int64_t rest = value % modulus;
  return static_cast<int32_t>(rest < 0 ? rest + modulus : rest);
}

}  // namespace sarn::engine
