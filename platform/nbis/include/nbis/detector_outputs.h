// C++ holder of everything get_minutiae hands out, released when the holder goes. For the kit's own tools and
// tests; the C interface stays in nbis.h.
#pragma once

#include <cstdlib>

#include "nbis/nbis.h"

namespace sarn::nbis {

struct DetectorOutputs {
  int result = 0;
  MINUTIAE* minutiae = nullptr;
  int* maps[5] = {};  // quality, direction, low contrast, low flow, high curvature
  int mapW = 0, mapH = 0;
  unsigned char* binary = nullptr;
  int bw = 0, bh = 0, bd = 0;

  DetectorOutputs() = default;
  DetectorOutputs(const DetectorOutputs&) = delete;
  DetectorOutputs& operator=(const DetectorOutputs&) = delete;
  ~DetectorOutputs() { Release(); }

  // Runs the detector with the version 2 parameters; the previous outputs are released first.
  int Run(unsigned char* pixels, int width, int height, int depth, double ippmm) {
    Release();
    result = get_minutiae(&minutiae, &maps[0], &maps[1], &maps[2], &maps[3], &maps[4], &mapW, &mapH, &binary, &bw,
                          &bh, &bd, pixels, width, height, depth, ippmm, &lfsparms_V2);
    return result;
  }

  void Release() {
    free_minutiae(minutiae);
    minutiae = nullptr;
    for (int*& map : maps) {
      std::free(map);
      map = nullptr;
    }
    std::free(binary);
    binary = nullptr;
  }

  int* Quality() const { return maps[0]; }
  int* Direction() const { return maps[1]; }
  int* LowContrast() const { return maps[2]; }
};

}  // namespace sarn::nbis
