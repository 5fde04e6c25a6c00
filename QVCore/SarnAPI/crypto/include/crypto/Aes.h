// AES-256 in ECB mode with PKCS#7 padding under a 32-byte session key: the cipher the sealed blocks' peers expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "crypto/CryptoResult.h"
#include "crypto/SecureBytes.h"

namespace sarn::core::crypto {

inline constexpr std::size_t kSessionKeyBytes = 32;
inline constexpr std::size_t kAesBlockBytes = 16;

// Ciphertext size of `size` plaintext bytes: 16 x (floor(size / 16) + 1).
constexpr std::size_t AesCiphertextLength(std::size_t size) { return kAesBlockBytes * (size / kAesBlockBytes + 1); }

// Encrypts `data` under `key` into `out` (replaced). A key other than 32 bytes, a cipher that cannot be set up
// or an output that cannot be allocated gives -401, a failed update -402, a failed final block -403; `out` is
// then empty.
CryptoResultCode CXAesEncrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key, Bytes& out);

}  // namespace sarn::core::crypto
