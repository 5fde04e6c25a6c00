// Binarisation along the ridge direction: a pixel is ridge when the grey run through it along its block's ridge
// flow is darker than its surroundings.
#pragma once

#include <cstdint>

#include "detect/block_maps.h"
#include "detect/grey_view.h"

namespace sarn::nbis::detect {

inline constexpr uint8_t kRidge = 0;
inline constexpr uint8_t kValley = 255;

// width x height pixels: kRidge or kValley; blocks without ridge flow are kValley.
Grid<uint8_t> Binarise(const GreyView& image, const BlockMaps& maps, const lfsparms& params);

}  // namespace sarn::nbis::detect
