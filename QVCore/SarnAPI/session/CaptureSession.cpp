#include "session/CaptureSession.h"

#include <cstdint>
#include <mutex>

#include "SessionRun.h"
#include "logging/Logger.h"
#include "platform/clock.h"
#include "platform/netinfo.h"
#include "platform/window.h"
#include "session/CoreResultCode.h"

namespace sarn::core::session {

using logging::Logger;

namespace {

std::mutex activeLock;
std::shared_ptr<SessionRun> active;
SessionTimings lastTimings;

class ActiveSession {
 public:
  explicit ActiveSession(std::shared_ptr<SessionRun> run) {
    std::lock_guard<std::mutex> hold(activeLock);
    active = std::move(run);
  }
  ~ActiveSession() {
    std::shared_ptr<SessionRun> ended;
    std::lock_guard<std::mutex> hold(activeLock);
    ended.swap(active);
    lastTimings.CopyFrom(ended->timings);
  }
  ActiveSession(const ActiveSession&) = delete;
  ActiveSession& operator=(const ActiveSession&) = delete;
};

std::shared_ptr<SessionRun> ActiveRun() {
  std::lock_guard<std::mutex> hold(activeLock);
  return active;
}

void ShowBusyBox(bool windowMode) {
  if (!windowMode) return;
  platform::window::BoxRequest request;
  {
    std::lock_guard<std::mutex> hold(instance::Module().state.lock);
    request.caption = std::string(instance::Module().state.settings.caption.View());
  }
  request.text = "Scanner is already used by some other process, invoke scanner later";
  request.icon = platform::window::BoxIcon::Information;
  platform::window::ShowMessageBox(request);
}

int RunSession(const std::shared_ptr<instance::CScanner>& scanner) {
  instance::CoreModule& module = instance::Module();
  const bool windowMode = module.state.settings.windowSwitch == 1;
  {
    std::lock_guard<std::mutex> hold(module.state.lock);
    module.sharedTemplate.Reset();
  }
  if (WindowExist() == 1) {
    Logger::Error("$QVCore$ Scanner is already used by some other process, invoke scanner later...");
    ShowBusyBox(windowMode);
    module.flags.sessionResult = kWindowOpenElsewhere;
    return kWindowOpenElsewhere;
  }
  auto run = std::make_shared<SessionRun>(scanner, windowMode);
  ActiveSession registered(run);
  return run->Run();
}

}  // namespace

int CaptureImage(const std::shared_ptr<instance::CScanner>& scanner) {
  Logger::Debug("$QVCore$ Start of CaptureImage Function...");
  Logger::Debug("$QVCore$ Clear the FeatureDialog...");
  instance::SessionFlags& flags = instance::Module().flags;
  bool idle = false;
  if (!flags.sessionRunning.compare_exchange_strong(idle, true)) {
    Logger::Error("$QVCore$ A capture session is already running in this process...");
    return kWindowOpenElsewhere;
  }
  int result = kSessionException;
  try {
    result = RunSession(scanner);
  } catch (...) {
    Logger::Error("$QVCore$ Exception Occurred in CaptureImage Function...");
    flags.sessionResult = kSessionException;
  }
  flags.sessionRunning = false;
  Logger::Debug("$QVCore$ End of CaptureImage Function...");
  return result;
}

void ExitCaptureProcess() {
  if (const std::shared_ptr<SessionRun> run = ActiveRun()) {
    run->Stop();
    return;
  }
  instance::SessionFlags& flags = instance::Module().flags;
  Logger::Debug("$QVCore$#Feature Dialog# Start of Exit Button Click...");
  flags.needToStopProcess = 1;
  flags.capturePaused = 0;
  CurrentLink().stop();
  flags.needToStopProcess = 0;
  Logger::Debug("$QVCore$#Feature Dialog# end of Exit Button Click...");
  flags.sessionResult = kSessionStopped;
}

int CaptureImageOff() {
  constexpr int kNotInvoked = 4;
  const bool initialised = [] {
    std::lock_guard<std::mutex> hold(instance::Module().state.lock);
    return instance::Module().state.results.initialisationStatus == 1;
  }();
  if (!initialised) return 0;
  Logger::Debug(
      "$QVCore$ IsScannerInvoked is FALSE. So not necessery to Stop Scanner Process in CaptureImageOff Function...");
  return kNotInvoked;
}

int WindowExist() { return platform::window::IsCaptureWindowOpen() ? 1 : 0; }

std::string SavedImageName(const std::string& extension) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           platform::clock::Now().time_since_epoch())
                           .count();
  const auto address = platform::netinfo::FirstAdapterAddress().value_or(platform::netinfo::AdapterAddress{});
  return std::to_string(static_cast<std::int64_t>(seconds)) + platform::netinfo::FormatPlain(address) + extension;
}

void LastSessionTimings(SessionTimings& out) {
  std::lock_guard<std::mutex> hold(activeLock);
  out.CopyFrom(lastTimings);
}

}  // namespace sarn::core::session
