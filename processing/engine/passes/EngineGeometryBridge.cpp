#include "EngineGeometryBridge.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace sarn::engine {
namespace {

constexpr int kTableSide = 50;

// round(atan2(dy, dx) / 1.5 degrees) for the first quadrant; (0, 0) gives 60.
const std::array<std::array<int, kTableSide>, kTableSide>& AngleTable() {
  static const auto table = [] {
    std::array<std::array<int, kTableSide>, kTableSide> t{};
    for (int dy = 0; dy < kTableSide; ++dy) {
      for (int dx = 0; dx < kTableSide; ++dx) {
        t[dy][dx] = dx == 0 && dy == 0 ? 60
                                       : static_cast<int>(std::lround(std::atan2(dy, dx) * 180.0 / M_PI / 1.5));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

int DirectionCodeFromTo(int x0, int y0, int x1, int y1) {
  int dx = x1 - x0;
  int dy = y1 - y0;
  while (std::abs(dx) > kTableSide - 1 || std::abs(dy) > kTableSide - 1) {
    dx /= 2;
    dy /= 2;
  }
  const int a = AngleTable()[std::abs(dy)][std::abs(dx)];
  int code;
  if (dx > 0 && dy >= 0) {
    code = a;
  } else if (dx > 0) {
    code = 240 - a;
  } else if (dy <= 0) {
    code = a + 120;
  } else {
    code = 120 - a;
  }
  return ((code % 240) + 240) % 240;
}

}  // namespace sarn::engine
