// fpgen: writes a synthetic fingerprint impression (or the master) and its ground truth.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "fpgen/command_line.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto commandLine = fpgen::ParseCommandLine(arguments);
    if (!commandLine) {
      std::fprintf(stderr, "fpgen: %s\n%s", commandLine.error().Text().c_str(), fpgen::UsageText().c_str());
      return fpgen::kExitBadArguments;
    }
    if (commandLine.value().help) {
      std::fputs(fpgen::UsageText().c_str(), stdout);
      return fpgen::kExitOk;
    }
    std::string error;
    const int status = fpgen::RunCommandLine(commandLine.value(), error);
    if (status != fpgen::kExitOk) {
      std::fprintf(stderr, "fpgen: %s\n", error.c_str());
    }
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fpgen: %s\n", e.what());
    return fpgen::kExitIoFailure;
  }
}
