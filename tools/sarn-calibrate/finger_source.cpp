// Impressions of the synthetic finger generator. The suite's motion and degradations are handed to the
// generator; what the suite leaves open (distortion, pressure, shading, blur and noise of the genuine set) the
// generator draws.
#include <algorithm>
#include <cmath>
#include <optional>

#include "fpgen/fpgen.h"
#include "image_source.h"

namespace sarn::calibrate {
namespace {

constexpr uint64_t kFingerSeedBase = 0x5A4E000000ULL;
constexpr uint64_t kRealisticSeedBase = 0x5A4F000000ULL;

// Growing a finger takes a while; impressions of one finger come in runs, so keep the last per thread.
const fpgen::Finger& CachedFinger(uint64_t seed, fpgen::FingerStyle style) {
  thread_local std::optional<fpgen::Finger> finger;
  thread_local uint64_t cachedSeed = 0;
  thread_local fpgen::FingerStyle cachedStyle = fpgen::FingerStyle::Standard;
  if (!finger || cachedSeed != seed || cachedStyle != style) {
    finger.reset();
    finger.emplace(fpgen::Finger::Make(seed, std::nullopt, style));
    cachedSeed = seed;
    cachedStyle = style;
  }
  return *finger;
}
constexpr double kGeneratorMaxNoise = 50.0;

class FingerSource : public ImageSource {
 public:
  std::string Name() const override { return "fpgen"; }
  SeriesLevels Series() const override {
    return {{0, 20, 40, 60, 80, 100}, {0, 1, 2, 3, 4, 5}, {1.0, 0.8, 0.6, 0.45, 0.3, 0.2}};
  }

  fpgen::GreyImage Render(const ImpressionSpec& spec, uint64_t seed) const override {
    if (spec.realistic) return RenderRealistic(spec);
    const fpgen::Finger* finger = &CachedFinger(kFingerSeedBase + uint64_t(spec.finger), fpgen::FingerStyle::Standard);
    fpgen::ImpressionRequest request;
    request.impression = spec.impression;
    request.width = kImageWidth;
    request.height = kImageHeight;
    if (spec.moved) {
      // The suite's motion alone decides the shared area: the whole finger touches.
      request.variation.rotation = spec.rotationDeg;
      request.variation.dx = spec.shiftX;
      request.variation.dy = spec.shiftY;
      request.variation.contact = 1.0;
    }
    double extraNoise = 0;  // beyond the generator's range, added afterwards
    if (spec.degraded) {
      request.variation.noise = std::min(spec.noise, kGeneratorMaxNoise);
      extraNoise = std::sqrt(std::max(spec.noise * spec.noise - kGeneratorMaxNoise * kGeneratorMaxNoise, 0.0));
      request.variation.blur = spec.blur;
      request.variation.contact = spec.contact;
    }
    fpgen::Result<fpgen::Impression> impression = finger->Render(request);
    if (!impression) return fpgen::MakeGreyImage(kImageWidth, kImageHeight, 255);
    if (extraNoise > 0) return fpgen::patterns::AddNoise(impression.value().image(), extraNoise, seed);
    return impression.value().image();
  }

  bool OffersRealistic() const override { return true; }
  int RealisticClass(int finger) const override {
    return int(CachedFinger(kRealisticSeedBase + uint64_t(finger), fpgen::FingerStyle::Realistic).fingerClass());
  }

 private:
  static fpgen::GreyImage RenderRealistic(const ImpressionSpec& spec) {
    const fpgen::Finger& finger = CachedFinger(kRealisticSeedBase + uint64_t(spec.finger), fpgen::FingerStyle::Realistic);
    fpgen::ImpressionRequest request;
    request.impression = spec.impression;
    request.width = spec.width;
    request.height = spec.height;
    request.variation.realistic = true;
    fpgen::Result<fpgen::Impression> impression = finger.Render(request);
    if (!impression) return fpgen::MakeGreyImage(spec.width, spec.height, 255);
    return impression.value().image();
  }
};

}  // namespace

std::unique_ptr<ImageSource> MakeFingerSource() { return std::make_unique<FingerSource>(); }

}  // namespace sarn::calibrate
