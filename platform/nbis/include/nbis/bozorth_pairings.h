// The matcher's C++ form for callers that show a comparison: the score bz_match_score gives for the two lists
// under the current settings, and the minutia correspondences that score counted.
#pragma once

#include <vector>

#include "nbis/nbis.h"

namespace sarn::nbis {

// Indexes into the probe's and the gallery's rows.
struct MinutiaPairing {
  int probe = 0;
  int gallery = 0;
};

// The score (or the same failure code as bz_match_score), with `pairings` set to the correspondences of the
// cluster that gave it (empty for a score of 0). Uses no per-thread cache; the lists are not changed.
int CompareWithPairings(const xyt_struct& probe, const xyt_struct& gallery, std::vector<MinutiaPairing>& pairings);

}  // namespace sarn::nbis
