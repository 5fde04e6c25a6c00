// Images and detector calls for the tests.
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "fpgen/patterns.h"
#include "nbis/detector_outputs.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {

inline constexpr double kPixelsPerMm = 19.68503937007874;

using DetectorRun = sarn::nbis::DetectorOutputs;

inline std::unique_ptr<DetectorRun> Detect(std::vector<uint8_t>& pixels, int width, int height, int depth = 8,
                                           double ippmm = kPixelsPerMm) {
  auto run = std::make_unique<DetectorRun>();
  run->Run(pixels.data(), width, height, depth, ippmm);
  return run;
}

inline std::unique_ptr<DetectorRun> Detect(fpgen::GreyImage& image) {
  return Detect(image.pixels, image.width, image.height);
}

}  // namespace sarn::nbis::testing
