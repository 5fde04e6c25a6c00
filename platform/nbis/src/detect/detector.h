// The minutiae detector: block maps, binarisation, skeleton, candidates, false-minutia removal, reliability.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/Minutia.h"
#include "detect/block_maps.h"
#include "detect/grey_view.h"
#include "lfs_params.h"

namespace sarn::nbis::detect {

struct Detection {
  BlockMaps maps;
  Grid<uint8_t> binary;
  std::vector<core::Minutia> minutiae;  // top to bottom, then left to right
};

enum class DetectStatus { Ok, BadArgument };

// Detects the minutiae of a width x height grey image; pixels must hold at least width x height bytes and the
// sizes lie in 24..2048.
DetectStatus DetectMinutiae(std::span<const uint8_t> pixels, int width, int height, double ippmm,
                            const lfsparms& params, Detection& out);

// Whether the parameter set is one the detector can work with.
bool ValidParameters(const lfsparms& params);

// The kit's kind of a detector type (NBIS_RIDGE_ENDING or NBIS_BIFURCATION), and back.
core::MinutiaKind KindOfDetectorType(int type);
int DetectorTypeOf(core::MinutiaKind kind);

}  // namespace sarn::nbis::detect
