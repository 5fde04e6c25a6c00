// The fpgen program's arguments and its run, as library calls so that tests reach them directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fpgen/fpgen.h"

namespace fpgen {

struct CommandLine {
  std::uint64_t seed = 0;
  std::optional<FingerClass> fingerClass;
  ImpressionRequest request;
  bool master = false;
  FingerStyle style = FingerStyle::Standard;  // realistic with --realistic
  std::filesystem::path out;
  std::optional<std::filesystem::path> truth;
  bool help = false;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitIoFailure = 1;
inline constexpr int kExitBadArguments = 2;

// The arguments after the program's name. An unknown or repeated option, a missing or malformed value, a value
// out of range, an unknown class or extension: an error naming the option.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

// Renders and writes the image and its truth, both or neither. kExitOk, or kExitIoFailure with `error` set.
int RunCommandLine(const CommandLine& commandLine, std::string& error);

}  // namespace fpgen
