#include "pipeline.h"

#include <cstdlib>

#include "suite.h"

namespace sarn::calibrate {
namespace {

constexpr double kPixelsPerMm = 19.68503937007874;
constexpr int kPixelsPerInch = 500;

struct Detected {
  MINUTIAE* minutiae = nullptr;
  int* maps[5] = {};
  int mapW = 0, mapH = 0, bw = 0, bh = 0, bd = 0;
  unsigned char* binary = nullptr;
  ~Detected() {
    free_minutiae(minutiae);
    for (int* m : maps) std::free(m);
    std::free(binary);
  }
};

}  // namespace

Extraction Extract(fpgen::GreyImage image) {
  Extraction e;
  int flag = 0;
  float confidence = 0;
  e.nfiqResult = comp_nfiq(&e.nfiq, &confidence, image.pixels.data(), image.width, image.height, 8, kPixelsPerInch,
                           &flag);
  Detected d;
  e.detectResult = get_minutiae(&d.minutiae, &d.maps[0], &d.maps[1], &d.maps[2], &d.maps[3], &d.maps[4], &d.mapW,
                                &d.mapH, &d.binary, &d.bw, &d.bh, &d.bd, image.pixels.data(), image.width,
                                image.height, 8, kPixelsPerMm, &lfsparms_V2);
  if (e.detectResult != 0) return e;
  e.detected = d.minutiae->num;
  for (int i = 0; i < d.minutiae->num; ++i)
    if (d.minutiae->list[i]->reliability >= kCleanMinReliability) ++e.reliableForClean;
  std::vector<KitMinutia> kept = KeepReliable(*d.minutiae);
  e.kept = int(kept.size());
  e.list = ToMatcherList(kept);
  return e;
}

int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery) {
  if (!probe || !gallery) return 0;
  return bz_match_score(probeLength, probe, gallery);
}

}  // namespace sarn::calibrate
