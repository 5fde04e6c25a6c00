// The minutiae detector and NFIQ as C++ calls over the kit's value types, for the kit's own code; the C calls of
// nbis.h are adapters over these.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GreyView.h"
#include "core/Minutia.h"
#include "core/Result.h"

namespace sarn::nbis {

struct Detection {
  std::vector<core::Minutia> minutiae;  // top to bottom, then left to right
  std::vector<std::uint8_t> binarised;  // the binarised image get_minutiae hands out, width x height
  int width = 0;
  int height = 0;
};

// The minutiae of an image of 24..2048 pixels a side at `pixelsPerMillimetre`, with the parameters of
// lfsparms_V2. Fails with NBIS_MINUTIAE_BAD_ARGUMENT or NBIS_MINUTIAE_NO_MEMORY.
core::Result<Detection> DetectMinutiae(core::GreyView image, double pixelsPerMillimetre);

struct NfiqRating {
  int nfiq = 5;            // 1 best .. 5 worst
  float confidence = 0.0f;
  // NBIS_NFIQ_OK, or NBIS_NFIQ_TOO_FEW_MINUTIAE / NBIS_NFIQ_EMPTY_IMAGE for an image too poor to rate (NFIQ 5,
  // confidence 1).
  int code = 0;
};

// NFIQ of an image of 24..2048 pixels a side at its resolution. Fails with NBIS_NFIQ_BAD_ARGUMENT or
// NBIS_NFIQ_NO_MEMORY.
core::Result<NfiqRating> RateNfiq(core::GreyView image);

}  // namespace sarn::nbis
