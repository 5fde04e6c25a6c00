// One impression through the kit: detection, NFIQ, the kit's conversion and the matcher list.
#pragma once

#include "fpgen/grey_image.h"
#include "kit_conversion.h"
#include "nbis/detector_outputs.h"

namespace sarn::calibrate {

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

// The detector's outputs of an impression at the kit's resolution; the detector's result code.
int Detect(fpgen::GreyImage& image, nbis::DetectorOutputs& out);

// The kit's matcher list of a detection; empty when too few minutiae remain.
XytList MatcherList(const MINUTIAE& minutiae);

// Score of a prepared probe against a gallery; 0 when either list is missing.
int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery);

}  // namespace sarn::calibrate
