// Rendering of phase fields and the shorthand patterns.
#include <cmath>

#include "fpgen/patterns.h"

namespace fpgen::patterns {

Image Render(const PhaseField& field, int width, int height, RidgeStyle style) {
  Image image = MakeGreyImage(width, height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.at(x, y) = ToPixel(style.mean - style.amplitude * std::cos(field.Phase(x, y)));
    }
  }
  return image;
}

std::vector<double> OrientationMap(const PhaseField& field, int width, int height) {
  std::vector<double> map;
  if (width <= 0 || height <= 0) {
    return map;
  }
  map.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      map.push_back(field.OrientationDegrees(x, y));
    }
  }
  return map;
}

Image Stripes(int width, int height, double orientationDegrees, double periodPixels, double phase, RidgeStyle style) {
  return Render(StripesField(orientationDegrees, periodPixels, phase), width, height, style);
}

Image Rings(int width, int height, double centreX, double centreY, double periodPixels, RidgeStyle style) {
  return Render(RingsField(centreX, centreY, periodPixels), width, height, style);
}

Image Core(int width, int height, double coreX, double coreY, double periodPixels, double openingDegrees,
           RidgeStyle style) {
  return Render(CoreField(coreX, coreY, periodPixels, openingDegrees), width, height, style);
}

Image Delta(int width, int height, double deltaX, double deltaY, double periodPixels, double armDegrees,
            RidgeStyle style) {
  return Render(DeltaField(deltaX, deltaY, periodPixels, armDegrees), width, height, style);
}

PlantedPattern Minutiae(int width, int height, double orientationDegrees, double periodPixels,
                        const std::vector<MinutiaRequest>& requests, RidgeStyle style) {
  const MinutiaeField field(orientationDegrees, periodPixels, requests);
  return {Render(field, width, height, style), field.minutiae()};
}

}  // namespace fpgen::patterns
