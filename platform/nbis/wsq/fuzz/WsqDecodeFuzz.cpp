// libFuzzer target for the WSQ decoder: any input gives a code or a whole image, never a crash or a leak.
#include <cstdint>
#include <cstdlib>

#include "nbis/wsq.h"

namespace {
constexpr std::size_t kFuzzMaxPixels = 1048576;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = sarn::wsq::DecodeWsq(std::span<const std::uint8_t>(data, size), kFuzzMaxPixels);
  if (result.code == sarn::wsq::kWsqOk) {
    const auto& image = result.image;
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
      std::abort();
    }
  } else if (!result.image.pixels.empty()) {
    std::abort();
  }
  return 0;
}
