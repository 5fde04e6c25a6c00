// Pictures for people: an image with its truth drawn on, and a contact sheet of several.
#pragma once

#include <cstdint>
#include <vector>

#include "fpgen/grey_image.h"
#include "fpgen/truth.h"

namespace fpgen {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // r, g, b per pixel, row by row
};

struct RgbColour {
  std::uint8_t r, g, b;
};
inline constexpr RgbColour kEndingColour{220, 30, 30};
inline constexpr RgbColour kBifurcationColour{30, 80, 230};

// The grey image in RGB.
RgbImage ToRgb(const GreyImage& image);
// Pixels outside the image are left out.
void DrawLine(RgbImage& image, double x0, double y0, double x1, double y1, RgbColour c);
// A minutia as the pictures show it: a small square with a tick along its angle (degrees counter-clockwise, y up).
void DrawMinutia(RgbImage& image, double x, double y, double angleDegrees, RgbColour c);

// Endings red, bifurcations blue (a small square with a tick along the minutia's angle), cores green circles,
// deltas orange triangles.
RgbImage DrawTruth(const GreyImage& image, const Truth& truth);

// Tiles in rows of `columns`, on a dark grey ground.
RgbImage ContactSheet(const std::vector<RgbImage>& tiles, int columns);

}  // namespace fpgen
