// The pixels of an impression: the master's ridges through the impression's geometry, with pressure, contact,
// shading, blur and noise.
#pragma once

#include "finger_data.h"

namespace fpgen {

class Random;

// Fills impression.image and impression.contact.
void RenderImpression(ImpressionData& impression, Random& random);

// How far the inked grey shows at an impression pixel (master point p): it fades into the background over a
// few pixels inside the edge of the contact area and of the fingertip.
double ContactFade(const ImpressionData& impression, int x, int y, patterns::Vector2 p);
// The impression's blur, then its sensor noise drawn from `random`.
void BlurAndAddNoise(GreyImage& image, const ImpressionParameters& parameters, Random& random);

}  // namespace fpgen
