// The fields of the marker segments that both directions share.
#pragma once

#include <cstdint>

#include "ScaledNumber.h"

namespace sarn::wsq {

struct FrameHeader {
  std::uint8_t black = 0;
  std::uint8_t white = 255;
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  ScaledNumber shift;  // M: the image mean removed before the transform
  ScaledNumber scale;  // R: the divisor after it
  std::uint8_t encoder = 0;
  std::uint16_t software = 0;
};

}  // namespace sarn::wsq
