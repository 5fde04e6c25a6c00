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
constexpr double kGeneratorMaxNoise = 50.0;

class FingerSource : public ImageSource {
 public:
  std::string Name() const override { return "fpgen"; }
  SeriesLevels Series() const override {
    return {{0, 20, 40, 60, 80, 100}, {0, 1, 2, 3, 4, 5}, {1.0, 0.8, 0.6, 0.45, 0.3, 0.2}};
  }

  fpgen::GreyImage Render(const ImpressionSpec& spec, uint64_t seed) const override {
    // Growing a finger takes a while; impressions of one finger come in runs, so keep the last per thread.
    thread_local std::optional<fpgen::Finger> finger;
    thread_local int fingerId = -1;
    if (fingerId != spec.finger) {
      finger.reset();
      finger.emplace(fpgen::Finger::Make(kFingerSeedBase + uint64_t(spec.finger)));
      fingerId = spec.finger;
    }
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
};

}  // namespace

std::unique_ptr<ImageSource> MakeFingerSource() { return std::make_unique<FingerSource>(); }

}  // namespace sarn::calibrate
