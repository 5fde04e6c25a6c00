#include "platform/text.h"

#include <cstdint>

namespace sarn::platform::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t point) {
  if (point < 0x10000) {
    out.push_back(static_cast<char16_t>(point));
  } else {
    const char32_t offset = point - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
  }
}

// The lead byte's sequence length and the allowed range of the second byte (Unicode's table of well-formed
// sequences); length 0 for a byte that cannot start one.
struct LeadByte {
  int length;
  std::uint8_t secondMin;
  std::uint8_t secondMax;
};

LeadByte Classify(std::uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Decodes one sequence at `at`: the code point (U+FFFD when ill-formed) and how many bytes it took. An ill-formed
// part ends at the first byte that cannot continue it, so that byte is read again as a lead.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  const LeadByte kind = Classify(lead);
  if (kind.length == 0) return {kReplacement, 1};
  if (kind.length == 1) return {lead, 1};
  char32_t point = lead & (0xFF >> (kind.length + 1));
  for (int index = 1; index < kind.length; ++index) {
    if (at + index >= text.size()) return {kReplacement, static_cast<std::size_t>(index)};
    const auto next = static_cast<std::uint8_t>(text[at + index]);
    const std::uint8_t low = index == 1 ? kind.secondMin : 0x80;
    const std::uint8_t high = index == 1 ? kind.secondMax : 0xBF;
    if (next < low || next > high) return {kReplacement, static_cast<std::size_t>(index)};
    point = (point << 6) | (next & 0x3F);
  }
  return {point, static_cast<std::size_t>(kind.length)};
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit == 0 || IsLowSurrogate(unit)) return std::nullopt;
    if (!IsHighSurrogate(unit)) {
      AppendUtf8(out, unit);
      continue;
    }
    if (at + 1 >= text.size() || !IsLowSurrogate(text[at + 1])) return std::nullopt;
    const char32_t point = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    AppendUtf8(out, point);
    ++at;
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto [point, length] = DecodeAt(text, at);
    AppendUtf16(out, point);
    at += length;
  }
  return out;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto [point, length] = DecodeAt(text, at);
    if (point == kReplacement && !(length == 3 && text.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    at += length;
  }
  return true;
}

}  // namespace sarn::platform::text
