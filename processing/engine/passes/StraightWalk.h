// The straight walk between two pixels: one step at a time along the longer axis, the shorter coordinate
// following by an error term in hundredths. The end pixel is not visited.
#pragma once

#include <cstdlib>

namespace sarn::engine {

// Calls visit(x, y) for the start and every pixel stepped on before reaching (toX, toY). On equal axis lengths
// y is the stepping axis.
template <typename Visit>
void WalkStraight(int fromX, int fromY, int toX, int toY, Visit visit) {
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  const bool alongX = std::abs(dx) > std::abs(dy);
  const int longDiff = alongX ? dx : dy;
  const int shortDiff = alongX ? dy : dx;
  const int steps = std::abs(longDiff);
  const int longStep = longDiff > 0 ? 1 : -1;
  const int increment = steps == 0 ? 0 : shortDiff * 100 / steps;
  int longPos = alongX ? fromX : fromY;
  int shortPos = alongX ? fromY : fromX;
  int err = 0;
  for (int i = 0; i < steps; ++i) {
    if (alongX) {
      visit(longPos, shortPos);
    } else {
      visit(shortPos, longPos);
    }
    longPos += longStep;
    err += increment;
    if (err > 49) {
      ++shortPos;
      err -= 100;
    } else if (err < -49) {
      --shortPos;
      err += 100;
    }
  }
}

}  // namespace sarn::engine
