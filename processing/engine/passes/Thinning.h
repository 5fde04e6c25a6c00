// Thinning the binary ridges to a one-pixel skeleton.
#pragma once

#include <array>
#include <cstdint>

#include "RowView.h"

namespace sarn::engine {

// For each 8-neighbourhood (bit k set when the k-th neighbour, clockwise from the first, is ridge): 1 when the
// centre ridge pixel may be deleted.
using ThinningLookup = std::array<std::uint8_t, 256>;

// EngineBuildThinningTable: the lookup from its rule.
ThinningLookup EngineBuildThinningTable();
const ThinningLookup& ThinningTable();

// EngineThin: at most `iterationLimit` iterations of two parallel sub-iterations (the neighbour ring starting
// north, then south). Returns the number of pixels deleted.
int EngineThin(const RowView& a, int iterationLimit);

}  // namespace sarn::engine
