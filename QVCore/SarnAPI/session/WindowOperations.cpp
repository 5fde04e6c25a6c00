// What the capture window calls on its session: the result timer with its notices, the Exit steps, the template,
// resuming and restarting the captures, and copies of what it draws.
#include <optional>

#include "SessionRun.h"
#include "logging/Logger.h"
#include "session/CoreResultCode.h"

namespace sarn::core::session {

using logging::Logger;
namespace window = platform::window;

namespace {

enum class OkDoes { CaptureAgain, RestartThree, EndWindow };

struct Notice {
  std::atomic<int> instance::NoticeFlags::*flag;
  const char* text;
  OkDoes ok;
  bool threeCapturesOnly;
};

// In the order the timer looks at them.
const Notice kNotices[] = {
    {&instance::NoticeFlags::extractionFailed,
     "Unable to extract the fingerprint image. \n\n Click OK to capture fingerprint again. \n\n Click Cancel to exit.",
     OkDoes::CaptureAgain, false},
    {&instance::NoticeFlags::captureFailed, "Image capture failed.Capture again.\n", OkDoes::EndWindow, false},
    {&instance::NoticeFlags::serviceFailed,
     "Connection to service failed. Check whether the service is running or not\n", OkDoes::EndWindow, false},
    {&instance::NoticeFlags::featureSize,
     "Feature size exceeds stipulated amount. \n\n Click OK to capture the fingerprint again. \n\n Click Cancel to "
     "exit.",
     OkDoes::CaptureAgain, false},
    {&instance::NoticeFlags::generalizedQuality,
     "Image Quality Failed.\n\n Click OK to register the fingerprint again. \n\n Click Cancel to exit.",
     OkDoes::RestartThree, true},
    {&instance::NoticeFlags::generalizationFailed,
     "Generalization failed.Ensure that all the 3 fingerprint belongs to the same finger and image quality is "
     "sufficient.\n\n Click OK to register the fingerprint again. \n\n Click Cancel to exit.",
     OkDoes::RestartThree, true},
    {&instance::NoticeFlags::fakeFinger, "Fake finger is detected.Capture again.\n", OkDoes::EndWindow, false},
};

}  // namespace

void SessionRun::Shown() {
  shown_ = true;
  Wake();
}

void SessionRun::EndWindowSteps() {
  Logger::Debug("$QVCore$ #Feature Dialog# Before StopScanner...");
  Interrupt();
  Logger::Debug("$QVCore$ #Feature Dialog# Start of ExitFromEncryptionProcess");
  ReleaseSealing();
  Logger::Debug("$QVCore$ #Feature Dialog# Start of ExitFromScannerUtilization");
  if (!captureEnded_) link_.stop();
  WaitForCaptureEnd();
  Logger::Debug("$QVCore$ #Feature Dialog# Start of EndDialog");
  Logger::Debug("$QVCore$ #Feature Dialog# After End Dialog...");
  module_.flags.capturePaused = 0;
}

WindowEnding SessionRun::OnResultTimer(const Prompter& prompt) {
  instance::SessionFlags& flags = module_.flags;
  if (flags.processingImage.load() != 0 || flags.cycleFinished.load() != 1) return WindowEnding::None;
  flags.ClearCycleFinished();
  flags.messageBoxShown = 0;
  WindowEnding ending = WindowEnding::None;
  const Notice* raised = nullptr;
  for (const Notice& notice : kNotices) {
    if (notice.threeCapturesOnly && !threeCaptures_) continue;
    if ((flags.notices.*notice.flag).exchange(0) != 0) {
      raised = &notice;
      break;
    }
  }
  if (raised != nullptr) {
    flags.messageBoxShown = 1;
    window::BoxRequest request;
    request.caption = std::string(module_.state.settings.caption.View());
    request.text = raised->text;
    request.icon = window::BoxIcon::Warning;
    request.buttons = raised->ok == OkDoes::EndWindow ? window::BoxButtons::Ok : window::BoxButtons::OkCancel;
    const window::BoxAnswer answer = prompt ? prompt(request) : window::DefaultAnswer(request.buttons);
    if (raised->ok == OkDoes::EndWindow) {
      ending = WindowEnding::NoticeOk;
    } else if (answer == window::BoxAnswer::Ok) {
      raised->ok == OkDoes::RestartThree ? RestartThreeCaptures() : Resume();
    } else {
      flags.needToStopProcess = 1;
      ending = WindowEnding::Cancel;
    }
  } else {
    const std::vector<std::uint8_t> copy = TakeTemplate();
    const bool allDone = flags.capturesDone.load() >= capturesExpected_;
    if (!threeCaptures_ || allDone) {
      std::lock_guard<std::mutex> hold(module_.state.lock);
      module_.sharedTemplate.Set(copy);
    }
    if (allDone && flags.threadCount.load() == 2) ending = WindowEnding::Completed;
  }
  if (ending != WindowEnding::None) EndWindowSteps();
  flags.messageBoxShown = 0;
  return ending;
}

ExitResult SessionRun::Exit() {
  instance::SessionFlags& flags = module_.flags;
  Logger::Debug("$QVCore$#Feature Dialog# Start of Exit Button Click...");
  int idle = 0;
  if (!flags.exitClicked.compare_exchange_strong(idle, 1)) {
    Logger::Debug("$QVCore$#Feature Dialog# Exit Button release Click...");
    return ExitResult::AlreadyExiting;
  }
  Logger::Info("$QVCore$ before calling connect to service stop ");
  if (link_.stop() != 0) {
    flags.exitClicked = 0;
    stopRefused_ = true;
    flags.sessionResult = kStopRefused;
    Logger::Debug("$QVCore$#Feature Dialog# end of Exit Button Click...");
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
  Logger::Debug("$QVCore$#Feature Dialog# end of Exit Button Click...");
  return ExitResult::Ended;
}

std::vector<std::uint8_t> SessionRun::TakeTemplate() {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  const auto bytes = scanner_->templateBuffer.Bytes();
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  scanner_->templateBuffer.Reset();
  return copy;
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

SlotPicture SessionRun::Picture(int slot) const {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  SlotPicture picture;
  if (const image::GrayImage* image = module_.slots.ImageAt(slot); image != nullptr && !image->IsEmpty()) {
    picture.width = image->Width();
    picture.height = image->Height();
    picture.pixels.assign(image->Pixels().begin(), image->Pixels().end());
  }
  return picture;
}

WindowView SessionRun::View() const {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  WindowView view;
  view.title = std::string(module_.state.settings.windowTitle.View());
  view.caption = std::string(module_.state.settings.caption.View());
  view.scannerKind = module_.flags.scannerKindShown.load();
  view.threeCaptures = threeCaptures_;
  view.capturesExpected = capturesExpected_;
  view.captureAnswered = module_.flags.captureAnswered.load();
  return view;
}

}  // namespace sarn::core::session
