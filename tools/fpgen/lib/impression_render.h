// The pixels of an impression: the master's ridges through the impression's geometry, with pressure, contact,
// shading, blur and noise.
#pragma once

#include "finger_data.h"

namespace fpgen {

class Random;

// Fills impression.image and impression.contact.
void RenderImpression(ImpressionData& impression, Random& random);

}  // namespace fpgen
