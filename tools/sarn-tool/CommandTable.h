// The command table of sarn-tool: each command lives in its own source file and adds itself with one
// SARN_TOOL_COMMAND line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sarn::tool {

using Arguments = std::vector<std::string>;

struct Command {
  std::string_view name;
  std::string_view usage;  // the arguments after the command word
  int (*run)(Arguments& arguments);
};

// Adds a command to the table; true, so that it can initialise a namespace-scope constant.
bool RegisterCommand(const Command& command);

// The command called `name`, or nullptr.
const Command* FindCommand(std::string_view name);

// Every command, in name order.
std::vector<Command> AllCommands();

}  // namespace sarn::tool

#define SARN_TOOL_COMMAND(name, usage, function) \
  [[maybe_unused]] static const bool kRegistered_##function = ::sarn::tool::RegisterCommand({name, usage, function})
