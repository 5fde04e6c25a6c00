#include "truth_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fpgen {
namespace {

constexpr std::string_view kKeys[] = {"seed", "impression", "class", "width", "height",
                                      "dpi",  "dx",         "dy",    "rotation"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

}  // namespace

bool ParseDouble(std::string_view text, double& value) {
  if (text.empty() || text.size() > 64) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(value);
}

bool ParseInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool ParseUnsigned64(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseType(std::string_view text, MinutiaType& type) {
  if (text == "ending") {
    type = MinutiaType::Ending;
    return true;
  }
  if (text == "bifurcation") {
    type = MinutiaType::Bifurcation;
    return true;
  }
  return false;
}

std::string OneDecimalText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return std::string(text) == "-0.0" ? "0.0" : text;
}

std::string ImpressionText(int impression) {
  return impression == kMasterImpression ? "master" : std::to_string(impression);
}

std::optional<std::string> CheckMinutia(const TruthMinutia& minutia) {
  if (minutia.angle < 0 || minutia.angle >= 360) {
    return "angle must be 0 to 359";
  }
  if (minutia.id <= 0) {
    return "id must be positive";
  }
  return std::nullopt;
}

std::optional<std::string> HeaderFields::Set(std::string_view key, std::string_view value) {
  int index = 0;
  while (index < kKeyCount && kKeys[index] != key) ++index;
  if (index == kKeyCount) {
    return "unknown field " + std::string(key);
  }
  if (seen_ & (1u << index)) {
    return "repeated field " + std::string(key);
  }
  seen_ |= 1u << index;
  bool ok = false;
  switch (index) {
    case 0: ok = ParseUnsigned64(value, values_.seed); break;
    case 1:
      if (value == "master") {
        values_.impression = kMasterImpression;
        ok = true;
      } else {
        ok = ParseInt(value, values_.impression) && values_.impression >= 0;
      }
      break;
    case 2: {
      const auto parsed = ParseClass(value);
      ok = parsed.has_value();
      if (ok) values_.fingerClass = *parsed;
      break;
    }
    case 3: ok = ParseInt(value, values_.width) && values_.width > 0; break;
    case 4: ok = ParseInt(value, values_.height) && values_.height > 0; break;
    case 5: ok = ParseInt(value, values_.dpi) && values_.dpi > 0; break;
    case 6: ok = ParseDouble(value, values_.dx); break;
    case 7: ok = ParseDouble(value, values_.dy); break;
    case 8: ok = ParseDouble(value, values_.rotation); break;
  }
  if (!ok) {
    return "bad value for " + std::string(key) + ": " + std::string(value);
  }
  return std::nullopt;
}

std::optional<std::string> HeaderFields::Complete(Truth& truth) const {
  for (int i = 0; i < kKeyCount; ++i) {
    if (!(seen_ & (1u << i))) {
      return "missing field " + std::string(kKeys[i]);
    }
  }
  truth.seed = values_.seed;
  truth.impression = values_.impression;
  truth.fingerClass = values_.fingerClass;
  truth.width = values_.width;
  truth.height = values_.height;
  truth.dpi = values_.dpi;
  truth.dx = values_.dx;
  truth.dy = values_.dy;
  truth.rotation = values_.rotation;
  return std::nullopt;
}

}  // namespace fpgen
