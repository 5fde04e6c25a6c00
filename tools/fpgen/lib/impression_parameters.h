// The variation values of an impression: drawn from the impression's own stream, then the given ones applied.
#pragma once

#include "fpgen/fpgen.h"

namespace fpgen {

class Random;

// Draws every value (always in the same order, so a given option changes no other), then applies the given ones.
ImpressionParameters DrawParameters(const ImpressionRequest& request, Random& random);

}  // namespace fpgen
