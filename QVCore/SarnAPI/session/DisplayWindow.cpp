// The session's capture window: the window of window/CaptureWindow.h, shown on the display of DISPLAY or headless,
// over the session's flags and steps. Which window a session makes can be replaced for tests.
#include <mutex>

#include "instance/CoreModule.h"
#include "logging/Logger.h"
#include "platform/folders.h"
#include "session/CaptureWindow.h"
#include "session/CoreResultCode.h"
#include "window/CaptureWindow.h"

namespace sarn::core::session {
namespace {

namespace pw = platform::window;
constexpr int kBothThreadsEnded = 2;

// The window's view of the session: the session flags of the core module and the session's own steps.
class SessionFace final : public window::WindowSession {
 public:
  explicit SessionFace(session::WindowSession& session)
      : session_(session), flags_(instance::Module().flags), capturesExpected_(session.Look().capturesExpected) {}

  window::WindowLook Look() override { return session_.Look(); }
  int CaptureAnswered() override { return flags_.captureAnswered.load(); }
  std::optional<window::SlotImage> CopySlot(int slot) override { return session_.CopySlot(slot); }

  bool CycleEnded() override { return flags_.processingImage.load() == 0 && flags_.cycleFinished.load() == 1; }
  void AcknowledgeCycle() override { flags_.ClearCycleFinished(); }
  void SetMessageBoxShown(bool shown) override { flags_.messageBoxShown = shown ? 1 : 0; }
  bool TakeNotice(window::Notice notice) override { return session_.TakeNotice(notice); }
  void ResumeCapture() override { session_.Resume(); }
  void RequestStop() override { flags_.needToStopProcess = 1; }
  void RestartThreeCaptures() override { session_.RestartThreeCaptures(); }
  void TakeTemplate() override { session_.TakeTemplate(); }
  bool AllCapturesDone() override { return flags_.capturesDone.load() >= capturesExpected_; }
  int EndedThreads() override { return flags_.threadCount.load(); }

  int Exit() override {
    switch (session_.Exit()) {
      case ExitResult::Ended:
        return 0;
      case ExitResult::StopFailed:
        return kStopRefused;
      case ExitResult::AlreadyExiting:
        break;
    }
    return kStopRefused;
  }
  void End(window::Ending) override { session_.EndWindow(); }

  void Log(window::LogLevel level, std::string_view line) override {
    level == window::LogLevel::Info ? logging::Logger::Info(line) : logging::Logger::Debug(line);
  }

 private:
  session::WindowSession& session_;
  instance::SessionFlags& flags_;
  const int capturesExpected_;
};

class DisplayWindow final : public CaptureWindow {
 public:
  explicit DisplayWindow(session::WindowSession& session)
      : session_(session), face_(session), window_(face_, pw::MakeWindowBackend(), platform::folders::SystemFolder()) {}

  int RunModal() override { return window_.RunModal([this] { session_.Shown(); }); }
  void Redraw(int slot) override { window_.Redraw(slot); }
  void RequestEnd() override { window_.RequestEnd(); }

 private:
  session::WindowSession& session_;
  SessionFace face_;
  window::CaptureWindow window_;
};

std::mutex factoryLock;
CaptureWindowFactory factory;

}  // namespace

std::unique_ptr<CaptureWindow> MakeDisplayWindow(WindowSession& session) {
  return std::make_unique<DisplayWindow>(session);
}

void SetCaptureWindowFactory(CaptureWindowFactory made) {
  std::lock_guard<std::mutex> hold(factoryLock);
  factory = std::move(made);
}

std::unique_ptr<CaptureWindow> MakeCaptureWindow(WindowSession& session) {
  CaptureWindowFactory chosen;
  {
    std::lock_guard<std::mutex> hold(factoryLock);
    chosen = factory;
  }
  return chosen ? chosen(session) : MakeDisplayWindow(session);
}

}  // namespace sarn::core::session
