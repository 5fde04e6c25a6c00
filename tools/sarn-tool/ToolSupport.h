// What sarn-tool's commands share: option parsing, failure reports and whole-file output.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "CommandTable.h"

namespace sarn::tool {

// Exit codes of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Removes the flag from the arguments; true when it was there.
bool TakeFlag(Arguments& arguments, std::string_view flag);

// Removes "option VALUE" from the arguments; nullopt when absent. `error` is set when the value is missing.
std::optional<std::string> TakeOption(Arguments& arguments, std::string_view option, std::string& error);

// Removes "option V1 V2" from the arguments.
std::optional<std::pair<std::string, std::string>> TakeOptionPair(Arguments& arguments, std::string_view option,
                                                                   std::string& error);

// A whole decimal int, or nullopt.
std::optional<int> ParseInt(std::string_view text);

// Prints "sarn-tool: TEXT" on standard error.
void ReportError(std::string_view text);

// Prints "ENTRYPOINT failed: CODE" on standard error and gives the failure exit code.
int ReportFailure(std::string_view entryPoint, int code);
// The same for a step on the input `path`: "sarn-tool: PATH: ENTRYPOINT failed: CODE".
int ReportFailure(std::string_view path, std::string_view entryPoint, int code);

// Prints the usage of one command on standard error and gives the usage exit code.
int ReportUsage(std::string_view commandName);

// Writes the file whole or not at all (temporary name, then rename), mode 0600; a failure is reported here,
// once, with its reason.
bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads a whole regular file of at most `maxBytes` (no FIFO or device is waited on); `error` names the file and
// the reason.
bool ReadInputFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);

}  // namespace sarn::tool
