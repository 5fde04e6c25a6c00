// Where the simulated scanner's finger images come from: a frame a test handed in, image files in turn, or a
// synthetic finger of the seed with one impression per capture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fpgen/grey_image.h"

namespace sarn::cg4sim {

// Chosen under the device's lock, produced outside it.
struct FingerRequest {
  std::shared_ptr<const fpgen::GreyImage> frame;  // used when set, whatever its size
  std::string file;                                // else this file, when named
  std::uint64_t seed = 1;                          // else the synthetic finger
  int impression = 0;
};

// The finger image, top row first; nullopt with a reason in `error` when a file is unreadable, not 8-bit grey or
// not of the scanner's frame size.
std::optional<fpgen::GreyImage> ProduceFinger(const FingerRequest& request, std::string& error);

// Impression `impression` of the fpgen finger of `seed`, of the scanner's frame size.
fpgen::GreyImage SyntheticFinger(std::uint64_t seed, int impression);

// The image turned upside down, as the scanner delivers it (row r from row height - 1 - r).
fpgen::GreyImage UpsideDown(const fpgen::GreyImage& image);

}  // namespace sarn::cg4sim
