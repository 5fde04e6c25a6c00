#include "pipeline.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineStatus.h"
#include "engine/EnhanceImage.h"
#include "nbis/detection.h"
#include "processing/Extraction.h"
#include "suite.h"

namespace sarn::calibrate {
namespace {

constexpr int kPixelsPerInch = 500;
constexpr int kMinMatchableMinutiae = 10;

// Each worker thread enhances with its own engine context.
engine::EngineContext* ThreadEngine() {
  thread_local const engine::EngineContextPtr context(engine::EngineCreateContext());
  return context.get();
}

// The engine writes its processed image over the grey one (a weak foreground still leaves it written).
int EnhanceAsKit(fpgen::GreyImage& image) {
  std::vector<std::uint8_t> scratch(kEngineScratchTemplateBytes);
  std::int32_t size = 0;
  const int enhanced =
      engine::EngineEnhanceImage(image.width, image.height, image.pixels, kPixelsPerInch, scratch, &size, ThreadEngine());
  return enhanced == engine::kEngineWeakForeground ? 0 : enhanced;
}

core::MutableGreyView ViewOf(fpgen::GreyImage& image) {
  return {image.pixels.data(), image.width, image.height, kPixelsPerInch};
}

int CountReliableForClean(const std::vector<core::Minutia>& minutiae) {
  return int(std::count_if(minutiae.begin(), minutiae.end(),
                           [](const core::Minutia& m) { return m.reliability >= kCleanMinReliability; }));
}

}  // namespace

void FreeList::operator()(xyt_struct* list) const { std::free(list); }

Extraction Extract(fpgen::GreyImage image) {
  Extraction e;
  const auto rated = nbis::RateNfiq(ViewOf(image).View());
  e.nfiqResult = rated ? rated->code : rated.error();
  e.nfiq = rated ? rated->nfiq : 5;
  auto found = DetectAsKit(image);
  e.detectResult = found ? 0 : found.error();
  if (!found) return e;
  e.detected = int(found->minutiae.size());
  e.reliableForClean = CountReliableForClean(found->minutiae);
  processing::KeepForRecords(found.value());
  e.kept = int(found->minutiae.size());
  e.list = ToMatcherList(found->minutiae);
  return e;
}

int Detect(fpgen::GreyImage& image, nbis::DetectorOutputs& out) {
  return out.Run(image.pixels.data(), image.width, image.height, 8, kPixelsPerMm);
}

core::Result<processing::FoundMinutiae> DetectAsKit(fpgen::GreyImage& image) {
  const int enhanced = EnhanceAsKit(image);
  if (enhanced != 0) return core::Result<processing::FoundMinutiae>::Failure(enhanced);
  return processing::Detect(ViewOf(image));
}

XytList ToMatcherList(std::span<const core::Minutia> minutiae) {
  if (minutiae.size() < size_t(kMinMatchableMinutiae)) return nullptr;
  auto loaded = std::make_unique<xytq_struct>();
  loaded->nrows = int(std::min<size_t>(minutiae.size(), MAX_FILE_MINUTIAE));
  for (int i = 0; i < loaded->nrows; ++i) {
    const core::Minutia& m = minutiae[size_t(i)];
    loaded->xcol[i] = m.x & 0x3FFF;
    loaded->ycol[i] = m.y & 0x3FFF;
    loaded->thetacol[i] = m.angle.MatcherDegrees();
    loaded->qualitycol[i] = m.Quality() & 0xFF;
  }
  return XytList(bz_prune(loaded.get(), verbose_load));
}

XytList MatcherList(const MINUTIAE& minutiae) {
  std::vector<core::Minutia> kept;
  for (int i = 0; i < minutiae.num; ++i) {
    const MINUTIA& m = *minutiae.list[i];
    const core::Minutia minutia{m.x, m.y,
                                m.type == NBIS_RIDGE_ENDING ? core::MinutiaKind::kRidgeEnding
                                                            : core::MinutiaKind::kBifurcation,
                                core::MinutiaAngle::FromDetectorSteps(m.direction), m.reliability};
    if (core::KeptInRecords(minutia)) kept.push_back(minutia);
  }
  return ToMatcherList(kept);
}

int Score(xyt_struct* probe, int probeLength, xyt_struct* gallery) {
  if (!probe || !gallery) return 0;
  return bz_match_score(probeLength, probe, gallery);
}

}  // namespace sarn::calibrate
