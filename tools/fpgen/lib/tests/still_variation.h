// A clean impression whose geometry the test fixes: centred, undistorted, full contact, turned only as asked.
#pragma once

#include "fpgen/fpgen.h"

namespace fpgen::testing {

inline Variation StillClean(double rotationDegrees = 0.0) {
  Variation variation;
  variation.dx = 0.0;
  variation.dy = 0.0;
  variation.rotation = rotationDegrees;
  variation.distortion = 0.0;
  variation.contact = 1.0;
  variation.clean = true;
  return variation;
}

}  // namespace fpgen::testing
