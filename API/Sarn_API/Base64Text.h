// Base64 text of templates, image records and images, as the results hold it and the matching calls take it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "state/BoundedText.h"

namespace sarn::api {

// The most bytes `text` can decode to (exact for valid text).
std::size_t DecodedSizeBound(std::string_view text);

struct DecodedText {
  std::vector<std::uint8_t> bytes;  // what was decoded, also when decoding stopped early
  bool whole = false;               // the whole text was valid Base64
};
DecodedText DecodeBase64(std::string_view text);

// Writes the Base64 of `bytes` into `out`; false, with `out` empty, when it does not fit.
template <std::size_t Width>
bool EncodeInto(std::span<const std::uint8_t> bytes, core::state::BoundedText<Width>& out);

bool EncodeIntoArea(std::span<const std::uint8_t> bytes, std::span<char> area);

template <std::size_t Width>
bool EncodeInto(std::span<const std::uint8_t> bytes, core::state::BoundedText<Width>& out) {
  return EncodeIntoArea(bytes, out.Area());
}

}  // namespace sarn::api
