// The seeded synthetic finger the engine's benchmarks extract from, rendered at the given size.
#pragma once

#include <cstdint>
#include <vector>

#include "fpgen/fpgen.h"

namespace sarn::bench {

inline std::vector<std::uint8_t> EngineFingerPixels(int width, int height) {
  const fpgen::Finger finger = fpgen::Finger::Make(7);
  fpgen::ImpressionRequest request;
  request.width = width;
  request.height = height;
  return finger.Render(request).value().image().pixels;
}

}  // namespace sarn::bench
