// The motion of an impression of the genuine set: turn and shift drawn from a seed, within half the pairwise
// limits.
#pragma once

#include <cstdint>

#include "image_source.h"

namespace sarn::calibrate {

ImpressionSpec GenuineSpec(uint64_t seed, int finger, int impression);

}  // namespace sarn::calibrate
