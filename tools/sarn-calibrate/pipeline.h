// One impression through the kit: NFIQ of the grey image, detection on the image as the kit's template route
// prepares it (the minutiae engine's enhancement, then the contrast stretch), the minutiae a template keeps and
// the matcher list.
#pragma once

#include <memory>
#include <span>

#include "core/Minutia.h"
#include "fpgen/grey_image.h"
#include "nbis/detector_outputs.h"
#include "processing/TemplateRoute.h"

namespace sarn::calibrate {

// 500 pixels per inch.
inline constexpr double kPixelsPerMm = 19.68503937007874;

struct FreeList {
  void operator()(xyt_struct* list) const;
};
using XytList = std::unique_ptr<xyt_struct, FreeList>;

struct Extraction {
  int detectResult = 0;
  int nfiqResult = 0;
  int nfiq = 5;
  int detected = 0;          // minutiae the detector listed
  int kept = 0;              // minutiae the kit keeps
  int reliableForClean = 0;  // minutiae of reliability at least kCleanMinReliability
  XytList list;              // empty when too few minutiae remain
};

Extraction Extract(fpgen::GreyImage image);

// The detector's outputs of an impression at the kit's resolution, read as it stands; the detector's result code.
int Detect(fpgen::GreyImage& image, nbis::DetectorOutputs& out);

// The detector's minutiae as the kit's template route gets them: `image` is enhanced by the minutiae engine and
// contrast-stretched in place, then read. Fails with the engine's code when the enhancement fails, else with the
// detection's.
core::Result<processing::FoundMinutiae> DetectAsKit(fpgen::GreyImage& image);

// The pruned matcher list of a template's minutiae; empty for 9 or fewer.
XytList ToMatcherList(std::span<const core::Minutia> minutiae);

// The kit's matcher list of a detector list: the minutiae a template keeps; empty when too few remain.
XytList MatcherList(const MINUTIAE& minutiae);

// Score of a prepared probe against a gallery; 0 when either list is missing.
int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery);

}  // namespace sarn::calibrate
