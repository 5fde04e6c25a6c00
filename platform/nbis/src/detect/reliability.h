// Reliability of a minutia: a band by the quality of its block, and a place in the band by the grey mean and
// spread around it.
#pragma once

#include "detect/block_maps.h"
#include "detect/grey_view.h"

namespace sarn::nbis::detect {

double Reliability(const GreyView& image, const BlockMaps& maps, const lfsparms& params, double ippmm, int x, int y);

}  // namespace sarn::nbis::detect
