// Smooth random values on a coarse grid, interpolated between cell corners, and a soft step.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "fpgen/random.h"

namespace fpgen {

class ValueNoise {
 public:
  // Skewed values are mostly small and now and then large (u cubed); plain ones uniform in [0, 1).
  ValueNoise(int width, int height, double cell, Random& random, bool skewed = true)
      : cell_(cell), columns_(static_cast<int>(width / cell) + 2), rows_(static_cast<int>(height / cell) + 2) {
    values_.resize(static_cast<std::size_t>(columns_) * rows_);
    for (double& v : values_) {
      const double u = random.Uniform();
      v = skewed ? u * u * u : u;
    }
  }
  double At(double x, double y) const {
    const double gx = std::clamp(x / cell_, 0.0, columns_ - 1.001), gy = std::clamp(y / cell_, 0.0, rows_ - 1.001);
    const int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
    const double fx = Smooth(gx - x0), fy = Smooth(gy - y0);
    auto v = [&](int cx, int cy) { return values_[static_cast<std::size_t>(cy) * columns_ + cx]; };
    return (v(x0, y0) * (1 - fx) + v(x0 + 1, y0) * fx) * (1 - fy) + (v(x0, y0 + 1) * (1 - fx) + v(x0 + 1, y0 + 1) * fx) * fy;
  }

 private:
  static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
  double cell_;
  int columns_, rows_;
  std::vector<double> values_;
};

// 0 below -edge, 1 above +edge, smooth between.
inline double SmoothStep(double edge, double t) {
  const double u = std::clamp((t + edge) / (2.0 * edge), 0.0, 1.0);
  return u * u * (3.0 - 2.0 * u);
}

}  // namespace fpgen
