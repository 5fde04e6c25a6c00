// The two-dimensional decomposition over the subband layout, in place on a row-major image of doubles.
#pragma once

#include <vector>

#include "Filters.h"
#include "Kernels.h"
#include "SubbandLayout.h"

namespace sarn::wsq {

void ForwardTransform(std::vector<double>& image, int width, const SubbandLayout& layout, const FilterBank& filters,
                      const Kernels& kernels = ChosenKernels());
void InverseTransform(std::vector<double>& image, int width, const SubbandLayout& layout, const FilterBank& filters,
                      const Kernels& kernels = ChosenKernels());

}  // namespace sarn::wsq
