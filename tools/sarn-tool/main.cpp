// sarn-tool: runs each step of the processing library on an image file, for developers.
#include <cstdio>
#include <exception>

#include "CommandTable.h"
#include "ToolSupport.h"

namespace {

int PrintUsage() {
  std::fprintf(stderr, "usage: sarn-tool COMMAND ARGUMENTS\n"
                       "IMAGE is a P5 PGM (maxval 255) or an 8-bit grey PNG, or raw pixels with --size W H.\n");
  for (const sarn::tool::Command& command : sarn::tool::AllCommands()) {
    std::fprintf(stderr, "  %.*s %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                 static_cast<int>(command.usage.size()), command.usage.data());
  }
  return sarn::tool::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return PrintUsage();
  }
  const sarn::tool::Command* command = sarn::tool::FindCommand(argv[1]);
  if (command == nullptr) {
    sarn::tool::ReportError(std::string("unknown command ") + argv[1]);
    return PrintUsage();
  }
  sarn::tool::Arguments arguments(argv + 2, argv + argc);
  try {
    return command->run(arguments);
  } catch (const std::exception& error) {
    sarn::tool::ReportError(error.what());
    return sarn::tool::kExitFailure;
  }
}
