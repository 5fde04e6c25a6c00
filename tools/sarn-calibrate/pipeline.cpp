#include "pipeline.h"

#include "suite.h"

namespace sarn::calibrate {
namespace {

constexpr double kPixelsPerMm = 19.68503937007874;
constexpr int kPixelsPerInch = 500;

}  // namespace

Extraction Extract(fpgen::GreyImage image) {
  Extraction e;
  int flag = 0;
  float confidence = 0;
  e.nfiqResult = comp_nfiq(&e.nfiq, &confidence, image.pixels.data(), image.width, image.height, 8, kPixelsPerInch,
                           &flag);
  nbis::DetectorOutputs d;
  e.detectResult = Detect(image, d);
  if (e.detectResult != 0) return e;
  e.detected = d.minutiae->num;
  for (int i = 0; i < d.minutiae->num; ++i)
    if (d.minutiae->list[i]->reliability >= kCleanMinReliability) ++e.reliableForClean;
  std::vector<KitMinutia> kept = KeepReliable(*d.minutiae);
  e.kept = int(kept.size());
  e.list = ToMatcherList(kept);
  return e;
}

int Detect(fpgen::GreyImage& image, nbis::DetectorOutputs& out) {
  return out.Run(image.pixels.data(), image.width, image.height, 8, kPixelsPerMm);
}

XytList MatcherList(const MINUTIAE& minutiae) { return ToMatcherList(KeepReliable(minutiae)); }

int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery) {
  if (!probe || !gallery) return 0;
  return bz_match_score(probeLength, probe, gallery);
}

}  // namespace sarn::calibrate
