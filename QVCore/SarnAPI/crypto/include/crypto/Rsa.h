// RSA encryption of a short buffer (a session key, a session element) with PKCS#1 v1.5 padding, under the
// public key of a key file or of a PEM X.509 certificate. The ciphertext is as long as the key's modulus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "crypto/CryptoResult.h"
#include "crypto/SecureBytes.h"

namespace sarn::core::crypto {

// Key file: a SubjectPublicKeyInfo, DER, or else PEM named "PUBLIC KEY". Missing or empty path -422, no RSA key
// in it -423, allocation -421, the encryption itself (or its set-up) -424.
CryptoResultCode CXRsaEncryptWithKeyFile(std::span<const std::uint8_t> data, const std::filesystem::path& keyFile,
                                         Bytes& out);

// Certificate file: the first PEM X.509 certificate. Missing -425, no certificate or no RSA key in it -426,
// failing to set up encryption under the key -427, allocation -421, the encryption -424.
CryptoResultCode CXRsaEncryptWithCertificateFile(std::span<const std::uint8_t> data,
                                                 const std::filesystem::path& certificateFile, Bytes& out);

}  // namespace sarn::core::crypto
