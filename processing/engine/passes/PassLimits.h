// Limits every pass applies to its settings before any arithmetic.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sarn::engine {

// A window wider than the largest image is the whole image either way.
inline constexpr int kMaxWindowRadius = 2048;

inline int ClampRadius(int radius) { return std::clamp(radius, 0, kMaxWindowRadius); }

// The nominal number of positions of a (2r+1)^2 window, border or not.
inline std::int64_t NominalWindowArea(int radius) {
  const std::int64_t side = 2 * static_cast<std::int64_t>(ClampRadius(radius)) + 1;
  return side * side;
}

}  // namespace sarn::engine
