#include "pipeline.h"

#include <cstdint>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineStatus.h"
#include "engine/EnhanceImage.h"
#include "processing/Extraction.h"
#include "suite.h"

namespace sarn::calibrate {
namespace {

constexpr int kPixelsPerInch = 500;

// Each worker thread enhances with its own engine context.
engine::EngineContext* ThreadEngine() {
  thread_local const engine::EngineContextPtr context(engine::EngineCreateContext());
  return context.get();
}

// The kit's template route: the engine writes its processed image over the grey one (a weak foreground still
// leaves it written), whose contrast is then stretched.
int PrepareAsKit(fpgen::GreyImage& image) {
  std::vector<std::uint8_t> scratch(kEngineScratchTemplateBytes);
  std::int32_t size = 0;
  const int enhanced =
      engine::EngineEnhanceImage(image.width, image.height, image.pixels, kPixelsPerInch, scratch, &size, ThreadEngine());
  if (enhanced != 0 && enhanced != engine::kEngineWeakForeground) return enhanced;
  StretchContrast(image.pixels.data(), image.width, image.height);
  return 0;
}

}  // namespace

Extraction Extract(fpgen::GreyImage image) {
  Extraction e;
  int flag = 0;
  float confidence = 0;
  e.nfiqResult = comp_nfiq(&e.nfiq, &confidence, image.pixels.data(), image.width, image.height, 8, kPixelsPerInch,
                           &flag);
  nbis::DetectorOutputs d;
  e.detectResult = DetectAsKit(image, d);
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

int DetectAsKit(fpgen::GreyImage& image, nbis::DetectorOutputs& out) {
  const int prepared = PrepareAsKit(image);
  return prepared != 0 ? prepared : Detect(image, out);
}

XytList MatcherList(const MINUTIAE& minutiae) { return ToMatcherList(KeepReliable(minutiae)); }

int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery) {
  if (!probe || !gallery) return 0;
  return bz_match_score(probeLength, probe, gallery);
}

}  // namespace sarn::calibrate
