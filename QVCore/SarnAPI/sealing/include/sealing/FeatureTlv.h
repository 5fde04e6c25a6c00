// The partner's binary feature blocks, built from tag-length-value elements (`FeatureTlv`): a one-byte tag, a
// two-byte big-endian length and the value; nested elements are concatenated inside their parent's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "crypto/SecureBytes.h"

namespace sarn::core::sealing {

inline constexpr std::size_t kLargestTlvLength = 0xFFFF;
inline constexpr std::size_t kFeatureHashBytes = 64;  // SHA-512

// `value` as `n` big-endian bytes (a negative value in two's complement); nullopt when its hexadecimal digits
// (none for 0 and for negative values) exceed 2n.
std::optional<crypto::Bytes> DecimalToHexadecimal(long long value, int n);

// Model name (tag 41) and default serial number (tag 42) of a `ScannerKind`.
struct DeviceIdentity {
  std::string_view model;
  std::string_view serial;
};
DeviceIdentity DeviceOfKind(int scannerKind);

// What the inner block of a mode-1 feature block carries.
struct InnerBlockInput {
  std::span<const std::uint8_t> data;  // template or image record
  std::string_view position;           // finger position name
  std::string_view userId;
  std::string_view timeStamp;
  std::string_view sessionId;
  DeviceIdentity device;
};

// X = (15 + P + D) + (12 + U + T + S) + (9 + M + N).
std::size_t InnerBlockLength(const InnerBlockInput& input);
// True when every length field of the inner block fits 16 bits.
bool InnerBlockEncodable(const InnerBlockInput& input);
// The inner block; nullopt when a length does not fit.
std::optional<crypto::SecureBytes> InnerBlock(const InnerBlockInput& input);

// Mode 1: total (K + C + H + 11), tag 1 key, tag 2 ciphertext, tag 3 digest.
inline std::size_t FeatureOuterLength(std::size_t key, std::size_t cipher) {
  return key + cipher + kFeatureHashBytes + 11;
}
std::optional<crypto::Bytes> FeatureOuterBlock(std::span<const std::uint8_t> encryptedKey,
                                               std::span<const std::uint8_t> ciphertext,
                                               std::span<const std::uint8_t> hash);

// Mode 6: total (K + C + 8), tag 1 key, tag 2 ciphertext.
inline std::size_t GdxOuterLength(std::size_t key, std::size_t cipher) { return key + cipher + 8; }
std::optional<crypto::Bytes> GdxOuterBlock(std::span<const std::uint8_t> encryptedKey,
                                           std::span<const std::uint8_t> ciphertext);

// Mode 6's session element before its RSA step: tag 11 key, tag 12 session id, tag 13 time stamp.
std::optional<crypto::SecureBytes> SessionElement(std::span<const std::uint8_t> sessionKey,
                                                  std::string_view sessionId, std::string_view timeStamp);

}  // namespace sarn::core::sealing
