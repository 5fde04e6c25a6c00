// Standard Base64 text for templates.
#include <cstdlib>
#include <cstring>

#include "processing/TemplateComparison.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kHeaderCharacters = 24;

int ValueOf(char c) {
  const char* found = c != '\0' ? std::strchr(kAlphabet, c) : nullptr;
  return found != nullptr ? static_cast<int>(found - kAlphabet) : -1;
}

// Decodes one group of four characters; false when it is not valid. `last` tells whether padding may end it.
bool DecodeGroup(std::string_view group, bool last, std::vector<std::uint8_t>& bytes, bool& padded) {
  const int a = ValueOf(group[0]);
  const int b = ValueOf(group[1]);
  if (a < 0 || b < 0) {
    return false;
  }
  const bool pad3 = group[2] == '=';
  const bool pad4 = group[3] == '=';
  const int c = pad3 ? 0 : ValueOf(group[2]);
  const int d = pad4 ? 0 : ValueOf(group[3]);
  if (c < 0 || d < 0 || (pad3 && !pad4) || ((pad3 || pad4) && !last)) {
    return false;
  }
  bytes.push_back(static_cast<std::uint8_t>(a << 2 | b >> 4));
  if (!pad3) bytes.push_back(static_cast<std::uint8_t>((b & 0x0F) << 4 | c >> 2));
  if (!pad4) bytes.push_back(static_cast<std::uint8_t>((c & 0x03) << 6 | d));
  padded = pad3 || pad4;
  return true;
}

}  // namespace

std::string sarn::processing::Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0);
    text.push_back(kAlphabet[group >> 18 & 63]);
    text.push_back(kAlphabet[group >> 12 & 63]);
    text.push_back(left > 1 ? kAlphabet[group >> 6 & 63] : '=');
    text.push_back(left > 2 ? kAlphabet[group & 63] : '=');
  }
  return text;
}

bool sarn::processing::Base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
  if (text.size() < 2) {
    return text.empty();
  }
  bool padded = false;
  std::size_t position = 0;
  for (; position + 4 <= text.size() && !padded; position += 4) {
    const bool last = position + 4 == text.size();
    if (!DecodeGroup(text.substr(position, 4), last, bytes, padded)) {
      return false;
    }
  }
  return position == text.size();
}

bool IsBase64Char(char c) { return ValueOf(c) >= 0; }

int Base64EncodeText(const std::uint8_t* bytes, int n, char* output) {
  if (output == nullptr) {
    return 0;
  }
  const long long size = 4LL * ((static_cast<long long>(n) + 2) / 3);
  if (n < 0 || (bytes == nullptr && n > 0) || size + 1 < n) {
    output[0] = '\0';
    return 0;
  }
  const std::string text = sarn::processing::Base64Encode({bytes, static_cast<std::size_t>(n)});
  std::memcpy(output, text.c_str(), text.size() + 1);
  return 1;
}

int Base64DecodeText(const char* text, std::uint8_t* output, int* count) {
  if (text == nullptr || output == nullptr || count == nullptr) {
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  const bool whole = sarn::processing::Base64Decode(text, bytes);
  if (!bytes.empty()) std::memcpy(output, bytes.data(), bytes.size());
  *count = static_cast<int>(bytes.size());
  return whole ? 1 : 0;
}

int Base64DecodeWithHeader(const char* text, int length, std::uint8_t* output, int* count, long* number) {
  if (text == nullptr || output == nullptr || count == nullptr || length < static_cast<int>(kHeaderCharacters) ||
      std::strlen(text) < static_cast<std::size_t>(length)) {
    return 0;
  }
  const std::string_view all(text, static_cast<std::size_t>(length));
  std::vector<std::uint8_t> header;
  if (!sarn::processing::Base64Decode(all.substr(0, kHeaderCharacters), header)) {
    return 0;
  }
  if (number != nullptr) {
    const std::string digits(header.begin(), header.end());
    *number = std::strtol(digits.c_str(), nullptr, 10);
  }
  std::vector<std::uint8_t> bytes;
  const bool whole = sarn::processing::Base64Decode(all.substr(kHeaderCharacters), bytes);
  if (!bytes.empty()) std::memcpy(output, bytes.data(), bytes.size());
  *count = static_cast<int>(bytes.size());
  return whole ? 1 : 0;
}
