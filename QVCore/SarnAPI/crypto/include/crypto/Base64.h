// Base64 of RFC 4648: standard alphabet, "=" padding, no line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "crypto/CryptoResult.h"

namespace sarn::core::crypto {

// The characters of the Base64 text of `size` bytes, 4 x ceil(size / 3); nullopt when that does not fit
// a signed 32-bit integer together with its terminating zero.
std::optional<std::size_t> Base64TextLength(std::size_t size);

// Writes the Base64 text of `data` with its terminating zero into `out`. When the text and its zero do not fit
// `out` (or a signed 32-bit size), `out` receives the empty text and the result is -411.
CryptoResultCode CXBase64Encode(std::span<const std::uint8_t> data, std::span<char> out);

}  // namespace sarn::core::crypto
