// Block maps of a grey image: ridge direction, low contrast, low flow, high curvature and quality, one entry per
// block of the parameter set's block size.
#pragma once

#include "detect/grey_view.h"
#include "lfs_params.h"

namespace sarn::nbis::detect {

struct BlockMaps {
  Grid<int> direction;    // -1 (no ridge flow) or 0..numDirections-1
  Grid<int> lowContrast;  // 0 or 1
  Grid<int> lowFlow;      // 0 or 1
  Grid<int> highCurve;    // 0 or 1
  Grid<int> quality;      // 0 background, 1..4
  Grid<double> flow;      // ridge flow, radians clockwise from up in [0, pi); meaningful where direction >= 0
  Grid<double> coherence;  // 0 (no dominant flow) .. 1 (perfectly parallel ridges)
};

BlockMaps ComputeBlockMaps(const GreyView& image, const lfsparms& params);

}  // namespace sarn::nbis::detect
