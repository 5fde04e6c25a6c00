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

// Endings red, bifurcations blue (a small square with a tick along the minutia's angle), cores green circles,
// deltas orange triangles.
RgbImage DrawTruth(const GreyImage& image, const Truth& truth);

// Tiles in rows of `columns`, on a dark grey ground.
RgbImage ContactSheet(const std::vector<RgbImage>& tiles, int columns);

}  // namespace fpgen
