// The service's frame: its command line, installation and removal through the service manager, and the start
// and stop of the pipe server and the plug-in host.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PipeServer.h"
#include "PluginHost.h"
#include "ServiceState.h"
#include "platform/service.h"

namespace sarn::service {

inline constexpr const char* kServiceName = "TalvenicMorvaneService";

enum class ServiceAction { Install, Uninstall, Run };

// Exactly one argument "-i" or "-u" (any case) installs or removes; any other command line runs the service.
ServiceAction ActionFor(const std::vector<std::string>& arguments);

// Writes the unit for `program`, reloads the manager, enables and starts the service.
void InstallService(platform::service::ServiceManager& manager, const std::filesystem::path& program);
// Stops (a failure is logged and removal goes on), disables and removes the service, then reloads.
void UninstallService(platform::service::ServiceManager& manager);

struct FrameOptions {
  platform::pipe::SocketLocation location;
  std::filesystem::path pluginFolder;
  std::chrono::milliseconds ioTimeout{10000};
};

// The frame's options for this process: the socket path, "QVScnr" beside the program, and the client time-out
// ($SARN_PIPE_IO_TIMEOUT_MS for tests).
FrameOptions OptionsForThisProcess();

class WinService {
 public:
  explicit WinService(FrameOptions options);

  // Starts the pipe server, then the plug-in loaders; false, with the reason in `error`, when the socket cannot
  // be served.
  bool OnServiceStart(std::string& error);
  // Ends the pipe server and the loaders; the active plug-in instance stays as it is.
  void OnServiceStop();

 private:
  FrameOptions options_;
  ServiceState state_;
  PipeServer server_;
  PluginHost host_;
};

// The program's own path (links resolved) and the plug-in folder beside it.
std::filesystem::path OwnProgramPath();

// Runs the service in the foreground until SIGTERM or SIGINT. The program's exit status: 0 after a stop, 1
// (the reason on stderr) when the socket could not be served.
int ProcessUserAction();

}  // namespace sarn::service
