#include "ServiceFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "logging/Logger.h"

namespace sarn::service {

using logging::Logger;

namespace {

bool SwitchIs(const std::string& argument, char letter) {
  return argument.size() == 2 && argument[0] == '-' && std::tolower(static_cast<unsigned char>(argument[1])) == letter;
}

}  // namespace

ServiceAction ActionFor(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return ServiceAction::Run;
  if (SwitchIs(arguments[0], 'i')) return ServiceAction::Install;
  if (SwitchIs(arguments[0], 'u')) return ServiceAction::Uninstall;
  return ServiceAction::Run;
}

WinService::WinService(FrameOptions options)
    : options_(std::move(options)),
      server_(state_, PipeServerOptions{options_.location, options_.ioTimeout}),
      host_(state_, PluginHostOptions{options_.pluginFolder}) {}

bool WinService::OnServiceStart(std::string& error) {
  Logger::Info("$WinService$ Before CreateTHread of CreateServerSocket");
  if (!server_.Start(error)) return false;
  Logger::Info("$WinService$ OnService Start Call");
  platform::service::NotifyReady();
  host_.StartScannerLoaders();
  return true;
}

void WinService::OnServiceStop() {
  Logger::Info("$WinService$ OnServiceStop Function start...");
  server_.Stop();
  host_.Stop();
}

std::filesystem::path OwnProgramPath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

FrameOptions OptionsForThisProcess() {
  FrameOptions options{platform::pipe::SocketPath(), OwnProgramPath().parent_path() / "QVScnr"};
  if (const char* timeout = std::getenv("SARN_PIPE_IO_TIMEOUT_MS"); timeout != nullptr && std::atoi(timeout) > 0) {
    options.ioTimeout = std::chrono::milliseconds(std::atoi(timeout));
  }
  return options;
}

int ProcessUserAction() {
  Logger::Info("Handling the user actions...");
  const FrameOptions options = OptionsForThisProcess();
  WinService service(options);
  std::string error;  // written by the service thread, read after it was joined
  platform::service::RunForeground(
      [&service, &error] {
        Logger::Info("Inside the ServiceMain function..");
        if (!service.OnServiceStart(error)) platform::service::RequestStop();
      },
      [&service] {
        Logger::Info("Service Shutdown Successfully...");
        service.OnServiceStop();
      });
  Logger::Info("Sucessfully finished the user actions...");
  if (error.empty()) return 0;
  std::fprintf(stderr, "SarnSvc: cannot serve %s: %s\n", options.location.path.c_str(), error.c_str());
  return 1;
}

}  // namespace sarn::service
