#include "crypto/Base64.h"

#include <cstdint>
#include <string_view>

namespace sarn::core::crypto {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLargestText = INT32_MAX - 1;  // the zero must fit as well

void EncodeGroup(const std::uint8_t* in, std::size_t count, char* out) {
  const std::uint32_t b0 = in[0];
  const std::uint32_t b1 = count > 1 ? in[1] : 0;
  const std::uint32_t b2 = count > 2 ? in[2] : 0;
  const std::uint32_t group = (b0 << 16) | (b1 << 8) | b2;
  out[0] = kAlphabet[(group >> 18) & 0x3F];
  out[1] = kAlphabet[(group >> 12) & 0x3F];
  out[2] = count > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
  out[3] = count > 2 ? kAlphabet[group & 0x3F] : '=';
}

}  // namespace

std::optional<std::size_t> Base64TextLength(std::size_t size) {
  const std::size_t groups = size / 3 + (size % 3 != 0 ? 1 : 0);
  if (groups > kLargestText / 4) return std::nullopt;
  return groups * 4;
}

CryptoResultCode CXBase64Encode(std::span<const std::uint8_t> data, std::span<char> out) {
  const auto length = Base64TextLength(data.size());
  if (!length || *length + 1 > out.size()) {
    if (!out.empty()) out[0] = '\0';
    return kBase64TooLong;
  }
  char* place = out.data();
  for (std::size_t at = 0; at < data.size(); at += 3, place += 4) {
    EncodeGroup(data.data() + at, data.size() - at, place);
  }
  *place = '\0';
  return kCryptoOk;
}

}  // namespace sarn::core::crypto
