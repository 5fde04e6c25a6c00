// Copies of detector results into malloc'd storage, as the C entry points hand them out.
#pragma once

#include <cstdint>

#include "detect/detector.h"
#include "nbis/nbis.h"

namespace sarn::nbis::detect {

// A malloc'd copy of a grid, or NULL when memory runs out.
int* MallocCopy(const Grid<int>& grid);
uint8_t* MallocCopy(const Grid<uint8_t>& grid);

// A malloc'd MINUTIAE list (free with free_minutiae), or NULL when memory runs out.
MINUTIAE* MallocMinutiae(const std::vector<core::Minutia>& minutiae);

}  // namespace sarn::nbis::detect
