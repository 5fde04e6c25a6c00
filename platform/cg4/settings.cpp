#include "settings.h"

#include <charconv>
#include <limits>

#include "cg4/cg4sim.h"

namespace sarn::cg4sim {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Report(std::ostream& diagnostics, const char* name, const char* value) {
  diagnostics << "cg4sim: malformed " << name << "=\"" << value << "\", default kept\n";
}

}  // namespace

std::optional<std::int32_t> ParsePresence(std::string_view text) {
  text = Trim(text);
  if (text == "1" || text == "present") return CG4SIM_PRESENT;
  if (text == "0" || text == "absent") return CG4SIM_ABSENT;
  if (text == "fails") return CG4SIM_QUERY_FAILS;
  return std::nullopt;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) { return ParseNumber<std::int64_t>(text); }

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) { return ParseNumber<std::uint64_t>(text); }

std::vector<std::string> SplitList(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const auto at = text.find(separator);
    const auto part = Trim(text.substr(0, at));
    if (!part.empty()) parts.emplace_back(part);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

std::optional<std::pair<std::int32_t, Fault>> ParseFault(std::string_view text) {
  const auto at = text.find(':');
  if (at == std::string_view::npos) return std::nullopt;
  const auto ordinal = ParseNumber<std::int32_t>(text.substr(0, at));
  std::string_view rest = text.substr(at + 1);
  const auto second = rest.find(':');
  const auto code = ParseNumber<std::int32_t>(rest.substr(0, second));
  if (!ordinal || !code || *ordinal <= 0) return std::nullopt;
  Fault fault{*code, false};
  if (second != std::string_view::npos) {
    if (Trim(rest.substr(second + 1)) != "once") return std::nullopt;
    fault.once = true;
  }
  return std::make_pair(*ordinal, fault);
}

Settings ReadSettings(Lookup lookup, std::ostream& diagnostics) {
  Settings settings;
  if (const char* value = lookup("CG4SIM_PRESENT")) {
    if (const auto presence = ParsePresence(value)) settings.presence = *presence;
    else Report(diagnostics, "CG4SIM_PRESENT", value);
  }
  if (const char* value = lookup("CG4SIM_FINGER_DELAY_MS")) {
    const auto delay = ParseInteger(value);
    if (delay && *delay >= std::numeric_limits<std::int32_t>::min() &&
        *delay <= std::numeric_limits<std::int32_t>::max()) {
      settings.fingerDelayMs = static_cast<std::int32_t>(*delay);
    } else {
      Report(diagnostics, "CG4SIM_FINGER_DELAY_MS", value);
    }
  }
  if (const char* value = lookup("CG4SIM_SEED")) {
    if (const auto seed = ParseUnsigned(value)) settings.seed = *seed;
    else Report(diagnostics, "CG4SIM_SEED", value);
  }
  if (const char* value = lookup("CG4SIM_IMAGES")) settings.imageFiles = SplitList(value, ':');
  if (const char* value = lookup("CG4SIM_FAIL")) {
    std::map<std::int32_t, Fault> faults;
    bool wellFormed = true;
    for (const auto& item : SplitList(value, ',')) {
      const auto fault = ParseFault(item);
      if (!fault) {
        wellFormed = false;
        break;
      }
      faults[fault->first] = fault->second;
    }
    if (wellFormed) settings.faults = std::move(faults);
    else Report(diagnostics, "CG4SIM_FAIL", value);
  }
  if (const char* value = lookup("CG4SIM_CONTROL_FILE")) settings.controlFile = value;
  return settings;
}

}  // namespace sarn::cg4sim
