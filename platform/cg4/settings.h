// What the simulated device starts with: defaults, changed by the CG4SIM_* variables read at load.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::cg4sim {

inline constexpr std::int32_t kDefaultFingerDelayMs = 1000;
inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr std::int32_t kDefaultFramePeriodMs = 50;

struct Fault {
  std::int32_t code = 0;
  bool once = false;
};

struct Settings {
  std::int32_t presence = 0;  // CG4SIM_PRESENT
  std::int32_t fingerDelayMs = kDefaultFingerDelayMs;
  std::uint64_t seed = kDefaultSeed;
  std::vector<std::string> imageFiles;
  std::map<std::int32_t, Fault> faults;
  std::string controlFile;
};

// The settings from a variable lookup (getenv in the library); a malformed value is reported on `diagnostics`
// and its default kept.
using Lookup = const char* (*)(const char* name);
Settings ReadSettings(Lookup lookup, std::ostream& diagnostics);

// Parsers of the single values, also used by the control calls. nullopt when malformed.
std::optional<std::int32_t> ParsePresence(std::string_view text);
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);
// "ordinal:code[:once]".
std::optional<std::pair<std::int32_t, Fault>> ParseFault(std::string_view text);
// Splits at `separator`, dropping empty parts.
std::vector<std::string> SplitList(std::string_view text, char separator);

}  // namespace sarn::cg4sim
