// The eight neighbours of a pixel, from north clockwise on screen.
#pragma once

#include <array>

#include "skeleton.h"

namespace fpgen {

inline constexpr int kRingX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int kRingY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

inline std::array<bool, 8> Ring(const BinaryImage& image, int x, int y) {
  std::array<bool, 8> ring{};
  for (int i = 0; i < 8; ++i) {
    ring[i] = image.at(x + kRingX[i], y + kRingY[i]);
  }
  return ring;
}

}  // namespace fpgen
