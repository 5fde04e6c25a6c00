// Ridges grown from seeded noise by iterated oriented Gabor filtering along the finger's model.
#pragma once

#include <cstdint>
#include <vector>

#include "finger_model.h"

namespace fpgen {

// A smooth ridge height over the master canvas: positive on ridges, negative in valleys, zero on ridge edges.
struct RidgeField {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  // Bilinear between pixel centres; -1 (valley) outside the canvas.
  float Sample(double x, double y) const;
};

RidgeField GrowRidges(const FingerModel& model, std::uint64_t seed);

}  // namespace fpgen
