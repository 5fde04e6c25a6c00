// Minutia candidates on the ridge skeleton: ridge endings and bifurcations with their directions, and what each
// of their branches runs into.
#pragma once

#include <vector>

#include "detect/block_maps.h"
#include "detect/skeleton.h"
#include "nbis/nbis.h"

namespace sarn::nbis::detect {

struct BranchEnd {
  int reached = -1;  // index of the candidate the branch runs into, or -1
  int steps = 0;     // skeleton pixels to it
};

struct Candidate {
  Pixel at;
  int type = NBIS_RIDGE_ENDING;
  double angle = 0;  // clockwise from up, radians [0, 2 pi)
  std::vector<BranchEnd> branches;
};

// Every ending and bifurcation of the skeleton (0s and 1s, as Thin gives), each branch walked for up to reach
// pixels.
std::vector<Candidate> FindCandidates(const Grid<uint8_t>& skeleton, const BlockMaps& maps, const lfsparms& params,
                                      int reach);

}  // namespace sarn::nbis::detect
