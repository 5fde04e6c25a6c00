// Removal of false minutiae: islands, lakes and holes, hooks, broken ridges, clusters, and points near blocks
// without ridge flow or near the image edge.
#pragma once

#include <vector>

#include "detect/block_maps.h"
#include "detect/candidates.h"

namespace sarn::nbis::detect {

// Whether each candidate survives.
std::vector<bool> KeepTrueMinutiae(const std::vector<Candidate>& candidates, const BlockMaps& maps,
                                   const lfsparms& params, int width, int height);

}  // namespace sarn::nbis::detect
