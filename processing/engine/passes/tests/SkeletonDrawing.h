// Hand-drawn skeletons for the ridge-following tests: background 255, ridge 0.
#pragma once

#include <cmath>
#include <cstdlib>

#include "PassImage.h"

namespace sarn::engine::testing {

inline PassImage BlankSkeleton(int width, int height) { return PassImage(width, height, 255); }

// An 8-connected one-pixel line from (x0, y0) to (x1, y1), both ends included.
inline void DrawSegment(PassImage& image, int x0, int y0, int x1, int y1) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    image.at(static_cast<int>(std::lround(x0 + t * (x1 - x0))), static_cast<int>(std::lround(y0 + t * (y1 - y0)))) = 0;
  }
}

inline int RidgePixels(const PassImage& image) {
  int n = 0;
  for (const auto v : image.pixels()) n += v == 0;
  return n;
}

}  // namespace sarn::engine::testing
