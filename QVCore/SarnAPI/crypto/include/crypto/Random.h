// Session keys from a random source, and the local time stamp written into the sealed texts.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "crypto/CryptoResult.h"
#include "platform/clock.h"

namespace sarn::core::crypto {

// Fills the bytes it is given; false when it could not.
using RandomSource = std::function<bool(std::span<std::uint8_t>)>;

// OpenSSL's private random generator.
bool DrawPrivateRandom(std::span<std::uint8_t> bytes);

// Clears `key` and fills it from `random`. No buffer: -601. A failed draw wipes the buffer, writes an error
// line and gives -602: a block is never sealed under a key that was not drawn.
CryptoResultCode CXGenerateKey(std::span<std::uint8_t> key, const RandomSource& random);

// Characters of a time stamp "%04d-%02d-%02dT%02d:%02d:%02d", and the area it needs with its zero.
inline constexpr std::size_t kTimeStampLength = 19;
inline constexpr std::size_t kTimeStampArea = 20;

// Writes the local time of `now` as "2024-03-05T14:07:09" with its zero into `out`; -601 when `out` holds
// fewer than 20 characters.
CryptoResultCode getTimeStamp(std::span<char> out, platform::clock::TimePoint now);

}  // namespace sarn::core::crypto
