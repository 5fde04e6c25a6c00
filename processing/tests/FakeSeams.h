// Scripted stand-ins for the processing library's outside calls.
#pragma once

#include <cstring>
#include <vector>

#include "processing/ProcessingSeams.h"

namespace sarn::processing::testing {

struct FakeCounters {
  int nfiqCalls = 0;
  int engineUsers = 0;
};

// A minutia as the detector lists it: its direction in the detector's 32 steps.
inline core::Minutia DetectorMinutia(int x, int y, int direction, double reliability, core::MinutiaKind kind) {
  return {x, y, kind, core::MinutiaAngle::FromDetectorSteps(direction), reliability};
}

// `count` detector minutiae with reliability 0.5 and distinct positions.
inline std::vector<core::Minutia> ScriptedMinutiae(int count) {
  std::vector<core::Minutia> minutiae;
  for (int i = 0; i < count; ++i) {
    minutiae.push_back(DetectorMinutia(20 + i % 100, 30 + i / 100, i % 32, 0.5,
                                       i % 2 == 0 ? core::MinutiaKind::kRidgeEnding : core::MinutiaKind::kBifurcation));
  }
  return minutiae;
}

// A stream that a fake decoder reads back: "FWSQ", width, height and ppi (2 bytes each), half the pixels.
inline std::vector<std::uint8_t> FakeWsqStream(const std::uint8_t* pixels, int width, int height, int ppi) {
  std::vector<std::uint8_t> stream{'F', 'W', 'S', 'Q', static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height >> 8),
                                   static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(ppi >> 8),
                                   static_cast<std::uint8_t>(ppi)};
  stream.insert(stream.end(), pixels, pixels + static_cast<std::size_t>(width) * height / 2);
  return stream;
}

// Binds fakes: an identity engine with a use count, a detector that lists `minutiae`, an NFIQ of `nfiq` (a
// negative value fails), the fake WSQ codec and the real PNG writer and FingerJet kit.
inline void BindFakes(FakeCounters& counters, std::vector<core::Minutia> minutiae, int nfiq) {
  ProcessingSeams& seams = Seams();
  seams.engineInit = [&counters] { return counters.engineUsers++; };
  seams.enhanceImage = [](core::MutableGreyView) { return 0; };
  seams.engineTerminate = [&counters] { return --counters.engineUsers; };
  seams.detectMinutiae = [minutiae](core::GreyView image, double) -> core::Result<nbis::Detection> {
    nbis::Detection out;
    out.minutiae = minutiae;
    out.width = image.width;
    out.height = image.height;
    out.binarised.assign(image.PixelCount(), 255);
    return out;
  };
  seams.computeNfiq = [&counters, nfiq](core::GreyView) -> core::Result<int> {
    ++counters.nfiqCalls;
    if (nfiq < 0) return core::Result<int>::Failure(-1);
    return nfiq;
  };
  seams.wsqEncode = [](core::GreyView image, float, const char*) -> core::Result<std::vector<std::uint8_t>> {
    return FakeWsqStream(image.pixels, image.width, image.height, image.ppi);
  };
  seams.wsqDecode = [](std::span<const std::uint8_t> stream) -> core::Result<WsqImage> {
    if (stream.size() < 10 || std::memcmp(stream.data(), "FWSQ", 4) != 0) return core::Result<WsqImage>::Failure(-1);
    WsqImage out;
    out.image.width = stream[4] << 8 | stream[5];
    out.image.height = stream[6] << 8 | stream[7];
    out.image.ppi = stream[8] << 8 | stream[9];
    out.image.pixels.assign(out.image.View().PixelCount(), 0);
    const std::size_t half = std::min<std::size_t>(out.image.pixels.size() / 2, stream.size() - 10);
    std::memcpy(out.image.pixels.data(), stream.data() + 10, half);
    return out;
  };
}

}  // namespace sarn::processing::testing
