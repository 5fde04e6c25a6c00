#include "SessionRun.h"

#include <string>

#include "logging/Logger.h"
#include "platform/window.h"
#include "sealing/Dispatchers.h"
#include "session/CoreResultCode.h"

namespace sarn::core::session {

using logging::Logger;
namespace pw = platform::window;

namespace {

constexpr int kReady = 0;

// The start-up refusal of a connection state, with its log line and box.
struct StatusRefusal {
  int code;
  const char* logLine;
  const char* boxText;
};

StatusRefusal RefusalFor(int connectionState) {
  switch (connectionState) {
    case kNoScannerPlugin:
      return {kNoScannerPlugin, "$QVCore$ scanner dll not found...",
              "Scanner dll not found ,Reinstalling the application may fix the problem"};
    case kNoPluginFolder:
      return {kNoPluginFolder, "$QVCore$ Scanner DLL Folder not found...",
              "Scanner dll folder not found ,Reinstalling the application may fix the problem"};
    default:
      return {kNoScannerFound, "$QVCore$ No Scanner Found", "No scanner found,check the scanner connected properly"};
  }
}

}  // namespace

SessionRun::SessionRun(std::shared_ptr<instance::CScanner> scanner, bool windowMode)
    : scanner_(std::move(scanner)),
      module_(instance::Module()),
      windowMode_(windowMode),
      threeCaptures_(module_.state.settings.threeCaptureMode),
      capturesExpected_(module_.state.settings.capturesExpected),
      link_(CurrentLink()),
      reply_(std::make_unique<protocol::ImageReply>()) {}

SessionRun::~SessionRun() { EndThreads(); }

void SessionRun::ShowStartBox(const char* text) const {
  if (!windowMode_) return;
  pw::BoxRequest request;
  request.caption = std::string(module_.state.settings.caption.View());
  request.text = text;
  request.icon = pw::BoxIcon::Information;
  pw::ShowMessageBox(request);
}

int SessionRun::CheckStatus() {
  ScannerStatusReply status{};
  int code = 0;
  {
    StageTimer timer(timings.exchanges);
    code = link_.status(status);
  }
  Logger::Info(Logger::Format("Connect to service %d", code));
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    module_.state.results.initialisationStatus = code == 0 && status.connectionState == kReady ? 1 : 0;
  }
  if (code != 0) {
    Logger::Error("$QVCore$ Unable to Connect Service...");
    ShowStartBox("Check whether the service is running or not,Reinstalling the application may fix the problem ");
    return kServiceUnavailable;
  }
  if (status.connectionState == kReady) {
    module_.flags.scannerKindShown.store(status.scannerKind);
    module_.state.results.scannerKindShown = status.scannerKind;
    return kSessionOk;
  }
  const StatusRefusal refusal = RefusalFor(status.connectionState);
  Logger::Error(Logger::Format("%s (connection state %d)", refusal.logLine, status.connectionState));
  ShowStartBox(refusal.boxText);
  return refusal.code;
}

int SessionRun::Run() {
  module_.flags.ResetForSession();
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    module_.slots.CreateSlots();
  }
  const int status = CheckStatus();
  if (status != kSessionOk) {
    captureEnded_ = sealingEnded_ = true;
    Wake();
    failure_ = status;
  } else {
    StartThreads();
    if (windowMode_) RunWindow();
  }
  EndThreads();
  CleanUp();
  const int result = Result();
  module_.flags.sessionResult.store(result);
  return result;
}

void SessionRun::StartThreads() {
  sealing_ = std::thread([this] { SealingThread(); });
  capture_ = std::thread([this] { CaptureThread(); });
}

void SessionRun::RunWindow() {
  module_.flags.exitClicked.store(0);
  int shown = -1;
  {
    std::unique_ptr<CaptureWindow> made = MakeCaptureWindow(*this);
    std::lock_guard<std::mutex> hold(windowLock_);
    window_ = std::move(made);
    // A stop or a failure that came before the window existed could not ask it to end.
    if (window_ && (interrupted_ || exception_)) window_->RequestEnd();
  }
  if (window_) shown = window_->RunModal();
  if (shown == -1) failure_ = kWindowOpenElsewhere;  // the window logged it and told the person
  // Whatever closed the window, the threads end now: a capture still waiting is stopped.
  Interrupt();
  ReleaseSealing();
  if (!captureEnded_) link_.stop();
}

void SessionRun::EndThreads() {
  if (capture_.joinable()) capture_.join();
  if (sealing_.joinable()) sealing_.join();
  std::lock_guard<std::mutex> hold(windowLock_);
  window_.reset();
}

void SessionRun::CleanUp() {
  Logger::Info("$QVCore$ Clear the ImageCount and Fingerprint Data...");
  module_.flags.capturesDone.store(0);
  std::lock_guard<std::mutex> hold(module_.state.lock);
  module_.slots.ClearSlots();
  module_.slots.DeleteSlots();
  scanner_->image.Release();
  if (stopAccepted_ || stopRefused_ || failure_ != 0 || exception_) {
    module_.state.results.ClearCapture();
    scanner_->templateBuffer.Reset();
    scanner_->fields.imageQuality = 0;
  }
  module_.flags.needToStopProcess.store(0);
}

int SessionRun::Result() const {
  if (stopAccepted_) return kSessionStopped;
  if (stopRefused_) return kStopRefused;
  if (exception_) return kSessionException;
  if (failure_ != 0) return failure_;
  return sealingOutcome_;
}

// ---- waits and stops ----------------------------------------------------------------------------------------

void SessionRun::Wake() {
  { std::lock_guard<std::mutex> hold(waitLock_); }
  wake_.notify_all();
}

void SessionRun::WaitUntil(const std::function<bool()>& predicate) {
  std::unique_lock<std::mutex> hold(waitLock_);
  wake_.wait(hold, [&] { return interrupted_.load() || predicate(); });
}

void SessionRun::WaitFor(std::chrono::milliseconds bound, const std::function<bool()>& predicate) {
  std::unique_lock<std::mutex> hold(waitLock_);
  wake_.wait_for(hold, bound, [&] { return interrupted_.load() || predicate(); });
}

void SessionRun::Interrupt() {
  interrupted_ = true;
  module_.flags.capturePaused.store(0);
  Wake();
}

void SessionRun::ReleaseSealing() {
  module_.flags.extractionFinish.store(1);
  Wake();
}

void SessionRun::WaitForCaptureEnd() {
  std::unique_lock<std::mutex> hold(waitLock_);
  wake_.wait(hold, [&] { return captureEnded_.load(); });
}

void SessionRun::Stop() {
  Logger::Debug("$QVCore$#Feature Dialog# Start of Exit Button Click...");
  if (module_.flags.captureAnswered.load() == 0) {
    Logger::Debug("$QVCore$ #featuredialog# Exit Button got message from capture finish ");
  }
  {
    std::lock_guard<std::mutex> hold(waitLock_);
    if (!(captureEnded_ && sealingEnded_)) stopAccepted_ = true;
  }
  module_.flags.needToStopProcess.store(1);
  Interrupt();
  Logger::Debug("$QVCore$#Feature Dialog# Start of StopScanner");
  link_.stop();
  Logger::Debug("$QVCore$ MultiScanner # Before StopScannerProcess Function...");
  Logger::Debug("$QVCore$ MultiScanner # After StopScannerProcess Function...");
  Logger::Debug("$QVCore$#Feature Dialog# Start of ExitFromEncryptionProcess");
  ReleaseSealing();
  Logger::Debug("$QVCore$#Feature Dialog# Start of ExitFromScannerUtilization");
  WaitForCaptureEnd();
  {
    std::lock_guard<std::mutex> hold(windowLock_);
    if (window_) window_->RequestEnd();
  }
  module_.flags.needToStopProcess.store(0);
  Logger::Debug("$QVCore$#Feature Dialog# end of Exit Button Click...");
  if (stopAccepted_) module_.flags.sessionResult.store(kSessionStopped);
}

void SessionRun::RedrawWindow(int slot) {
  std::lock_guard<std::mutex> hold(windowLock_);
  if (window_) window_->Redraw(slot);
}

// ---- sealing thread -----------------------------------------------------------------------------------------

int SessionRun::Seal() {
  StageTimer timer(timings.sealing);
  state::CoreState& state = module_.state;
  state::InstanceFields& fields = scanner_->fields;
  switch (state.settings.dataRequestMode) {
    case state::kModeFeature:
    case state::kModeFeatureGdx:
      return sealing::SealFeatureBlocks(state, fields, module_.environment).outcome;
    case state::kModeNpci:
      return sealing::SealNpciBlock(state, fields, module_.environment);
    case state::kModeUidai:
      return sealing::SealUidaiBlock(state, fields, module_.environment);
    default:
      return 0;
  }
}

void SessionRun::SealingThread() {
  try {
    Logger::Debug("$QVCore$ Waiting for Encryption");
    WaitUntil([&] { return module_.flags.extractionFinish.load() == 1; });
    Logger::Debug("$QVCore$ After GetExtractionProcess");
    if (module_.flags.extractionFinish.load() == 1 && !interrupted_ &&
        module_.flags.capturesDone.load() == capturesExpected_) {
      Logger::Debug("$QVCore$ Before GetFeatureEncryptedData");
      sealingOutcome_ = Seal();
      Logger::Debug("$QVCore$ After GetFeatureEncryptedData");
    }
    int unfinished = 0;
    module_.flags.cycleFinished.compare_exchange_strong(unfinished, 1);
    module_.flags.threadCount.fetch_add(1);
    Logger::Debug("$QVCore$ After threadCount");
  } catch (...) {
    RecordException("EncryptionProcess");
  }
  {
    std::lock_guard<std::mutex> hold(waitLock_);
    sealingEnded_ = true;
  }
  wake_.notify_all();
}

void SessionRun::RecordException(const char* where) {
  Logger::Error(std::string("$QVCore$ Exception Occurred in ") + where + " Function...");
  exception_ = true;
  ReleaseSealing();
  std::lock_guard<std::mutex> hold(windowLock_);
  if (window_) window_->RequestEnd();
}

}  // namespace sarn::core::session
