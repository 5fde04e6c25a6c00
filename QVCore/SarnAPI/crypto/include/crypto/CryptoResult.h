// Result codes of the crypto helpers (`CryptoResultCode`): 0 for success, a negative value naming the failure.
#pragma once

#include <cstdint>

namespace sarn::core::crypto {

using CryptoResultCode = std::int32_t;

inline constexpr CryptoResultCode kCryptoOk = 0;
inline constexpr CryptoResultCode kAesSetupFailed = -401;
inline constexpr CryptoResultCode kAesUpdateFailed = -402;
inline constexpr CryptoResultCode kAesFinalFailed = -403;
inline constexpr CryptoResultCode kBase64TooLong = -411;  // also: the text does not fit the caller's area
inline constexpr CryptoResultCode kRsaOutOfMemory = -421;
inline constexpr CryptoResultCode kKeyFileNotOpened = -422;
inline constexpr CryptoResultCode kKeyFileNoRsaKey = -423;
inline constexpr CryptoResultCode kRsaEncryptFailed = -424;
inline constexpr CryptoResultCode kCertificateNotOpenedForRsa = -425;
inline constexpr CryptoResultCode kCertificateNoRsaKey = -426;  // also: the certificate's key is not RSA
inline constexpr CryptoResultCode kRsaKeySetupFailed = -427;
inline constexpr CryptoResultCode kShaOutOfMemory = -431;
inline constexpr CryptoResultCode kShaBadAlgorithm = -432;
inline constexpr CryptoResultCode kNoOutputBuffer = -601;
inline constexpr CryptoResultCode kRandomDrawFailed = -602;
inline constexpr CryptoResultCode kCertificateNotFound = -604;
inline constexpr CryptoResultCode kCertificateExpired = -605;
inline constexpr CryptoResultCode kFileNotReadable = -611;
inline constexpr CryptoResultCode kCertificateInvalid = -612;  // no PEM certificate, or a date that is no time

}  // namespace sarn::core::crypto
