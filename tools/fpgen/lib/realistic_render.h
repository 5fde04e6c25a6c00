// The pixels of a realistic impression: dry or wet skin, creases and scars, uneven pressure, sensor noise and
// background texture over the master's ridges seen through the impression's geometry.
#pragma once

#include "finger_data.h"

namespace fpgen {

class Random;

// Fills impression.image inside and outside impression.contact (which is already set).
void RenderRealistic(ImpressionData& impression, Random& random);

}  // namespace fpgen
