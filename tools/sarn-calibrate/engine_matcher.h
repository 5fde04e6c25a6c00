// The minutiae engine's matcher on the suite's genuine and impostor pairs, optionally beside the kit's bozorth3
// matcher on the same pairs: score distributions, equal error rates and their targets.
#pragma once

#include <cstdio>
#include <vector>

#include "image_source.h"
#include "suite.h"

namespace sarn::calibrate {

// The equal error rate of two score lists: where the share of genuine scores below a threshold meets the share
// of impostor scores at or above it.
double EqualErrorRate(const std::vector<int>& genuine, const std::vector<int>& impostors);

// Returns whether every target was met.
bool RunEngineMatcher(const Suite& suite, const ImageSource& source, bool withBozorth3, std::FILE* out);

}  // namespace sarn::calibrate
