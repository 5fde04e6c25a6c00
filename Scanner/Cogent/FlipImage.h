// Turning an image upside down: the device delivers its rows bottom-up.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sarn::csd200 {

// A new buffer of width x height + 1 bytes whose row r is row height - 1 - r of `image`; columns keep their
// order. `image` must hold width x height bytes.
std::vector<std::uint8_t> FlipImage(std::span<const std::uint8_t> image, int width, int height);

}  // namespace sarn::csd200
