// Runs a shell command line and collects what it prints (stdout and stderr) and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace sarn::api::testing {

struct CommandRun {
  int exitStatus = -1;  // -1 when the command did not exit normally
  std::string output;
};

inline CommandRun RunCommandLine(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace sarn::api::testing
