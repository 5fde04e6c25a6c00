// One impression through the kit: NFIQ of the grey image, detection on the image as the kit's template route
// prepares it (the minutiae engine's enhancement, then the contrast stretch), the kit's conversion and the matcher
// list.
#pragma once

#include "fpgen/grey_image.h"
#include "kit_conversion.h"
#include "nbis/detector_outputs.h"

namespace sarn::calibrate {

// 500 pixels per inch.
inline constexpr double kPixelsPerMm = 19.68503937007874;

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

// The detector's outputs as the kit's template route gets them: `image` is enhanced by the minutiae engine and
// contrast-stretched in place, then read. The engine's failure code when the enhancement fails, else the
// detector's.
int DetectAsKit(fpgen::GreyImage& image, nbis::DetectorOutputs& out);

// The kit's matcher list of a detection; empty when too few minutiae remain.
XytList MatcherList(const MINUTIAE& minutiae);

// Score of a prepared probe against a gallery; 0 when either list is missing.
int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery);

}  // namespace sarn::calibrate
