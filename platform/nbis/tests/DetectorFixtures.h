// Images and detector calls for the tests.
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "fpgen/patterns.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {

inline constexpr double kPixelsPerMm = 19.68503937007874;

// Everything get_minutiae hands out, released when the object goes.
struct DetectorRun {
  int result = 0;
  MINUTIAE* minutiae = nullptr;
  int* maps[5] = {};  // quality, direction, low contrast, low flow, high curvature
  int mapW = 0, mapH = 0;
  unsigned char* binary = nullptr;
  int bw = 0, bh = 0, bd = 0;

  DetectorRun() = default;
  DetectorRun(const DetectorRun&) = delete;
  DetectorRun& operator=(const DetectorRun&) = delete;
  ~DetectorRun() {
    free_minutiae(minutiae);
    for (int* m : maps) std::free(m);
    std::free(binary);
  }
  int* Quality() const { return maps[0]; }
  int* Direction() const { return maps[1]; }
  int* LowContrast() const { return maps[2]; }
};

inline std::unique_ptr<DetectorRun> Detect(std::vector<uint8_t>& pixels, int width, int height, int depth = 8,
                                           double ippmm = kPixelsPerMm) {
  auto run = std::make_unique<DetectorRun>();
  run->result = get_minutiae(&run->minutiae, &run->maps[0], &run->maps[1], &run->maps[2], &run->maps[3],
                             &run->maps[4], &run->mapW, &run->mapH, &run->binary, &run->bw, &run->bh, &run->bd,
                             pixels.data(), width, height, depth, ippmm, &lfsparms_V2);
  return run;
}

inline std::unique_ptr<DetectorRun> Detect(fpgen::GreyImage& image) {
  return Detect(image.pixels, image.width, image.height);
}

}  // namespace sarn::nbis::testing
