#include "Base64Text.h"

#include <cstring>
#include <string>

#include "processing/TemplateComparison.h"

namespace sarn::api {

std::size_t DecodedSizeBound(std::string_view text) {
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const std::size_t groups = (text.size() + 3) / 4;
  return groups * 3 - padding;
}

DecodedText DecodeBase64(std::string_view text) {
  DecodedText decoded;
  decoded.whole = processing::Base64Decode(text, decoded.bytes);
  return decoded;
}

bool EncodeIntoArea(std::span<const std::uint8_t> bytes, std::span<char> area) {
  const std::string text = processing::Base64Encode(bytes);
  if (area.empty()) return false;
  if (text.size() + 1 > area.size()) {
    area[0] = '\0';
    return false;
  }
  std::memcpy(area.data(), text.c_str(), text.size() + 1);
  return true;
}

}  // namespace sarn::api
