// An owned 8-bit grey image, row by row from the top-left pixel, one byte a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fpgen {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
  std::uint8_t at(int x, int y) const { return pixels[index(x, y)]; }
  std::uint8_t& at(int x, int y) { return pixels[index(x, y)]; }
};

// A width x height image with every pixel `fill`; an empty image when either size is not positive.
GreyImage MakeGreyImage(int width, int height, std::uint8_t fill = 255);

// Rounds and clamps a value to a pixel byte.
std::uint8_t ToPixel(double value);

}  // namespace fpgen
