// A second, independent way to find minutiae in a clean rendering, for checking the generator's truth: Guo-Hall
// thinning, the crossing number, and directions from the skeleton pixels a few steps away along each branch.
#pragma once

#include <vector>

#include "fpgen/fpgen.h"

namespace fpgen::testing {

struct FoundMinutia {
  int x = 0;
  int y = 0;
  MinutiaType type = MinutiaType::Ending;
  double angle = 0.0;  // ISO degrees; negative when no direction could be measured
};

// Ridges are the pixels darker than 128.
std::vector<FoundMinutia> FindSkeletonMinutiae(const GreyImage& clean);

// Smallest difference of two directions, degrees [0, 180].
double AngleDifference(double a, double b);

}  // namespace fpgen::testing
