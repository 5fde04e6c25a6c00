// SHA-256 and SHA-512 digests.
#pragma once

#include <cstdint>
#include <span>

#include "crypto/CryptoResult.h"
#include "crypto/SecureBytes.h"

namespace sarn::core::crypto {

inline constexpr int kSha256 = 256;
inline constexpr int kSha512 = 512;

// The digest of `data` into `out` (32 or 64 bytes). Another algorithm gives -432, an allocation or digest
// failure -431; `out` is then empty.
CryptoResultCode CXSha(std::span<const std::uint8_t> data, int algorithm, Bytes& out);

}  // namespace sarn::core::crypto
