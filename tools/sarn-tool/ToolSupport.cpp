#include "ToolSupport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace sarn::tool {

bool TakeFlag(Arguments& arguments, std::string_view flag) {
  auto found = std::find(arguments.begin(), arguments.end(), flag);
  if (found == arguments.end()) {
    return false;
  }
  arguments.erase(found);
  return true;
}

std::optional<std::string> TakeOption(Arguments& arguments, std::string_view option, std::string& error) {
  auto found = std::find(arguments.begin(), arguments.end(), option);
  if (found == arguments.end()) {
    return std::nullopt;
  }
  if (found + 1 == arguments.end()) {
    error = std::string(option) + " needs a value";
    arguments.erase(found);
    return std::nullopt;
  }
  std::string value = *(found + 1);
  arguments.erase(found, found + 2);
  return value;
}

std::optional<std::pair<std::string, std::string>> TakeOptionPair(Arguments& arguments, std::string_view option,
                                                                   std::string& error) {
  auto found = std::find(arguments.begin(), arguments.end(), option);
  if (found == arguments.end()) {
    return std::nullopt;
  }
  if (arguments.end() - found < 3) {
    error = std::string(option) + " needs two values";
    arguments.erase(found, arguments.end());
    return std::nullopt;
  }
  std::pair<std::string, std::string> values{*(found + 1), *(found + 2)};
  arguments.erase(found, found + 3);
  return values;
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

void ReportError(std::string_view text) {
  std::fprintf(stderr, "sarn-tool: %.*s\n", static_cast<int>(text.size()), text.data());
}

int ReportFailure(std::string_view entryPoint, int code) {
  std::fprintf(stderr, "%.*s failed: %d\n", static_cast<int>(entryPoint.size()), entryPoint.data(), code);
  return kExitFailure;
}

int ReportUsage(std::string_view commandName) {
  const Command* command = FindCommand(commandName);
  if (command != nullptr) {
    std::fprintf(stderr, "usage: sarn-tool %.*s %.*s\n", static_cast<int>(command->name.size()),
                 command->name.data(), static_cast<int>(command->usage.size()), command->usage.data());
  }
  return kExitUsage;
}

int ReportFailure(std::string_view path, std::string_view entryPoint, int code) {
  ReportError(std::string(path) + ": " + std::string(entryPoint) + " failed: " + std::to_string(code));
  return kExitFailure;
}

bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  errno = 0;
  if (!platform::files::WriteAtomically(path, bytes)) {
    ReportError("cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    return false;
  }
  return true;
}

bool ReadInputFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
  std::string reason;
  if (!platform::files::ReadWhole(path, maxBytes, bytes, &reason)) {
    error = path + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace sarn::tool
