// A list of cores and deltas: block points in block units, pixel points in pixels. Holds at most 64; later
// points are dropped.
#pragma once

#include <array>

namespace sarn::engine {

inline constexpr int kMaxSingularPoints = 64;
inline constexpr int kCore = 1;
inline constexpr int kDelta = -1;
inline constexpr int kUnknownDirection = -1;

struct SingularPointList {
  int count = 0;
  std::array<int, kMaxSingularPoints> x{};
  std::array<int, kMaxSingularPoints> y{};
  std::array<int, kMaxSingularPoints> direction{};
  std::array<int, kMaxSingularPoints> type{};

  // Appends a point; false (and nothing changed) when the list is full.
  bool Append(int px, int py, int pdirection, int ptype) {
    if (count >= kMaxSingularPoints) return false;
    x[count] = px;
    y[count] = py;
    direction[count] = pdirection;
    type[count] = ptype;
    ++count;
    return true;
  }
  void Clear() { count = 0; }
};

}  // namespace sarn::engine
