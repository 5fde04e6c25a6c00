#include "CommandTable.h"

#include <algorithm>

namespace sarn::tool {
namespace {

std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

}  // namespace

bool RegisterCommand(const Command& command) {
  Table().push_back(command);
  return true;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Table()) {
    if (command.name == name) {
      return &command;
    }
  }
  return nullptr;
}

std::vector<Command> AllCommands() {
  std::vector<Command> commands = Table();
  std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  return commands;
}

}  // namespace sarn::tool
