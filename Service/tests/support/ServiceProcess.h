// A real SarnSvc for tests: a copy of the program in a private folder with its own "QVScnr" holding the chosen
// scripted plug-ins, its own socket, script and call log. Start waits for the service's "READY=1".
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/pipe.h"
#include "protocol/ScannerStatusReply.h"

namespace sarn::service::testing {

struct ServiceSetup {
  std::vector<std::string> plugins{"SarnScriptedPlugin"};  // library names in build/lib, copied into QVScnr
  bool pluginFolder = true;
  std::string script;                                      // the scripted plug-in's first script
  std::vector<std::string> environment;                    // extra NAME=value entries
  bool callLog = true;                                     // the plug-in logs its calls
  bool captureStderr = false;                              // the service's stderr goes to a file for the test
};

class ServiceProcess {
 public:
  explicit ServiceProcess(ServiceSetup setup = {});
  ~ServiceProcess();

  // Starts SarnSvc and waits (10 s bound) until it reports that it listens.
  bool Start();
  // Sends `signal`, then waits with a 10 s bound; the exit status, or -1 when it did not end in time (it is
  // killed).
  int Stop(int signal = SIGTERM);
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Replaces the script whole, so the plug-in never reads half of one.
  void SetScript(const std::string& script);
  const std::filesystem::path& Socket() const { return socket_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& CallLogPath() const { return callLog_; }
  std::filesystem::path PluginFolder() const { return folder_ / "QVScnr"; }
  // The service's log lines so far.
  std::string LogText() const;
  // What the service wrote on stderr (with `captureStderr`).
  std::string StderrText() const;

  // "SCNISCON" through a raw client; nullopt when the exchange fails.
  std::optional<ScannerStatusReply> Status() const;
  // Polls "SCNISCON" until `connectionState` is `state` (bound 10 s).
  bool WaitForState(int state) const;

 private:
  std::filesystem::path folder_, socket_, script_, callLog_, notify_, temp_;
  std::vector<std::string> environment_;
  bool callLogWanted_ = true;
  bool captureStderr_ = false;
  pid_t pid_ = -1;
  int notifyFd_ = -1;
};

// Path of a library built into build/lib.
std::filesystem::path BuiltLibrary(const std::string& name);

// A unique folder below $SARN_TEST_DIR.
std::filesystem::path FreshFolder(const std::string& stem);

}  // namespace sarn::service::testing
