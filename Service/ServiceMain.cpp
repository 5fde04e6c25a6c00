// SarnSvc: the capture service program. "-i" installs it, "-u" removes it, anything else runs it; a service
// that cannot serve its socket says why on stderr and ends with 1.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServiceFrame.h"
#include "logging/Logger.h"
#include "platform/service.h"

namespace {

// Every live connection holds a descriptor: room for the server's connection limit and the plug-ins' files.
constexpr rlim_t kWantedDescriptors = 4096;

void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kWantedDescriptors) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kWantedDescriptors : std::min(limit.rlim_max, kWantedDescriptors);
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sarn;
  RaiseDescriptorLimit();
  // Before any thread starts, so that only the dispatcher takes the stop signals.
  platform::service::BlockStopSignals();
  signal(SIGPIPE, SIG_IGN);
  logging::Logger::SetMask(9);
  logging::Logger::Info("Main function started... ");
  logging::Logger::Info("SetLog function in WinService class called...");
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  switch (service::ActionFor(arguments)) {
    case service::ServiceAction::Install:
      service::InstallService(*platform::service::DefaultServiceManager(), service::OwnProgramPath());
      break;
    case service::ServiceAction::Uninstall:
      service::UninstallService(*platform::service::DefaultServiceManager());
      break;
    case service::ServiceAction::Run:
      return service::ProcessUserAction();
  }
  return 0;
}
