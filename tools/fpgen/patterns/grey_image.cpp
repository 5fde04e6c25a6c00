#include "fpgen/grey_image.h"

#include <cmath>

namespace fpgen {

GreyImage MakeGreyImage(int width, int height, std::uint8_t fill) {
  GreyImage image;
  if (width <= 0 || height <= 0) {
    return image;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  return image;
}

std::uint8_t ToPixel(double value) {
  if (!(value > 0.0)) {
    return 0;
  }
  if (value >= 255.0) {
    return 255;
  }
  return static_cast<std::uint8_t>(std::lround(value));
}

}  // namespace fpgen
