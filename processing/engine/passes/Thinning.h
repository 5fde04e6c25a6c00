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

// The rings of 64 pixels as bit planes: bit i of plane k set where pixel i's k-th neighbour, clockwise from north,
// is ridge.
using RingPlanes = std::array<std::uint64_t, 8>;

// EngineDeletablePixels: bit i set where the thinning table deletes a ridge centre with ring i; all 64 lanes at
// once.
std::uint64_t EngineDeletablePixels(const RingPlanes& ring);

// EngineThin: at most `iterationLimit` iterations of two parallel sub-iterations (the neighbour ring starting
// north, then south). Returns the number of pixels deleted.
int EngineThin(const RowView& a, int iterationLimit);

}  // namespace sarn::engine
