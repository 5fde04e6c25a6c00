// What the capture window calls on its session: the result timer with its notices, the Exit steps, the template,
// resuming and restarting the captures, and copies of what it draws.
#include <optional>

#include "SessionRun.h"
#include "logging/Logger.h"
#include "session/CoreResultCode.h"
#include "window/Prompts.h"

namespace sarn::core::session {

using logging::Logger;
namespace pw = platform::window;

namespace {

// The flag the capture thread raises for each notice of the window's prompt table.
std::atomic<int>& NoticeFlag(instance::NoticeFlags& notices, window::Notice notice) {
  switch (notice) {
    case window::Notice::ExtractionFailed:
      return notices.extractionFailed;
    case window::Notice::CaptureFailed:
      return notices.captureFailed;
    case window::Notice::ServiceFailed:
      return notices.serviceFailed;
    case window::Notice::FeatureSize:
      return notices.featureSize;
    case window::Notice::GeneralizedQuality:
      return notices.generalizedQuality;
    case window::Notice::GeneralizationFailed:
      return notices.generalizationFailed;
    case window::Notice::FakeFinger:
      break;
  }
  return notices.fakeFinger;
}

}  // namespace

void SessionRun::Shown() {
  shown_ = true;
  Wake();
}

void SessionRun::EndWindow() {
  Interrupt();
  Logger::Debug("$QVCore$ #Feature Dialog# Start of ExitFromEncryptionProcess");
  ReleaseSealing();
  Logger::Debug("$QVCore$ #Feature Dialog# Start of ExitFromScannerUtilization");
  if (!captureEnded_) link_.stop();
  WaitForCaptureEnd();
  module_.flags.capturePaused = 0;
}

bool SessionRun::TakeNotice(window::Notice notice) {
  return NoticeFlag(module_.flags.notices, notice).exchange(0) != 0;
}

std::optional<window::Ending> SessionRun::OnResultTimer(const Prompter& prompt) {
  instance::SessionFlags& flags = module_.flags;
  if (flags.processingImage.load() != 0 || flags.cycleFinished.load() != 1) return std::nullopt;
  flags.ClearCycleFinished();
  flags.messageBoxShown = 0;
  std::optional<window::Ending> ending;
  const window::Prompt* raised = nullptr;
  for (const window::Prompt& candidate : window::kPrompts) {
    if (candidate.threeCaptureOnly && !threeCaptures_) continue;
    if (TakeNotice(candidate.notice)) {
      raised = &candidate;
      break;
    }
  }
  if (raised != nullptr) {
    flags.messageBoxShown = 1;
    const pw::BoxRequest request{std::string(module_.state.settings.caption.View()), raised->text,
                                 raised->Buttons(), pw::BoxIcon::Warning};
    const pw::BoxAnswer answer = prompt ? prompt(request) : pw::DefaultAnswer(request.buttons);
    if (raised->onOk == window::OnOk::EndWindow) {
      ending = window::Ending::AfterNotice;
    } else if (answer == pw::BoxAnswer::Ok) {
      raised->onOk == window::OnOk::StartThreeAgain ? RestartThreeCaptures() : Resume();
    } else {
      flags.needToStopProcess = 1;
      ending = window::Ending::Cancelled;
    }
  } else {
    TakeTemplate();
    if (flags.capturesDone.load() >= capturesExpected_ && flags.threadCount.load() == 2) {
      ending = window::Ending::Completed;
    }
  }
  if (ending) {
    Logger::Debug("$QVCore$ #Feature Dialog# Before StopScanner...");
    EndWindow();
    Logger::Debug("$QVCore$ #Feature Dialog# Start of EndDialog");
    Logger::Debug("$QVCore$ #Feature Dialog# After End Dialog...");
  }
  flags.messageBoxShown = 0;
  return ending;
}

ExitResult SessionRun::Exit() {
  instance::SessionFlags& flags = module_.flags;
  int idle = 0;
  if (!flags.exitClicked.compare_exchange_strong(idle, 1)) return ExitResult::AlreadyExiting;
  if (link_.stop() != 0) {
    flags.exitClicked = 0;
    stopRefused_ = true;
    flags.sessionResult = kStopRefused;
    return ExitResult::StopFailed;
  }
  flags.needToStopProcess = 1;
  stopAccepted_ = true;
  Interrupt();
  Logger::Debug("$QVCore$#Feature Dialog# Start of StopScanner");
  Logger::Debug("$QVCore$#Feature Dialog# Start of ExitFromEncryptionProcess");
  ReleaseSealing();
  Logger::Debug("$QVCore$#Feature Dialog# Start of ExitFromScannerUtilization");
  WaitForCaptureEnd();
  Logger::Debug("$QVCore$#Feature Dialog# Start of EndDialog");
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    scanner_->image.Release();
  }
  flags.needToStopProcess = 0;
  flags.sessionResult = kSessionStopped;
  return ExitResult::Ended;
}

void SessionRun::TakeTemplate() {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  const auto bytes = scanner_->templateBuffer.Bytes();
  // A tick can come after the one that took the template and before the session ends (the sealing thread marks
  // the cycle finished once more): it finds the buffer already emptied and keeps the template taken before.
  if (bytes.empty()) return;
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  scanner_->templateBuffer.Reset();
  if (!threeCaptures_ || module_.flags.capturesDone.load() >= capturesExpected_) module_.sharedTemplate.Set(copy);
}

void SessionRun::Resume() {
  module_.flags.capturePaused = 0;
  Wake();
}

void SessionRun::RestartThreeCaptures() {
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    module_.slots.ClearSlots();
  }
  RedrawWindow(-1);
  module_.flags.capturesDone = 0;
  Resume();
}

std::optional<window::SlotImage> SessionRun::CopySlot(int slot) const {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  const image::GrayImage* image = module_.slots.ImageAt(slot);
  if (image == nullptr) return std::nullopt;
  window::SlotImage copy;
  if (!image->IsEmpty()) {
    copy.width = image->Width();
    copy.height = image->Height();
    copy.pixels.assign(image->Pixels().begin(), image->Pixels().end());
  }
  return copy;
}

window::WindowLook SessionRun::Look() const {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  window::WindowLook look;
  look.scannerKind = module_.flags.scannerKindShown.load();
  look.threeCapture = threeCaptures_;
  look.capturesExpected = capturesExpected_;
  look.title = std::string(module_.state.settings.windowTitle.View());
  look.caption = std::string(module_.state.settings.caption.View());
  return look;
}

}  // namespace sarn::core::session
