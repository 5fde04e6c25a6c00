// The capture window without a display: it holds the "a capture window is open" lock while it runs, drives the
// session's result timer and answers notices through platform/window's message boxes. Nothing is drawn.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "logging/Logger.h"
#include "session/CaptureWindow.h"

namespace sarn::core::session {
namespace {

namespace window = platform::window;

constexpr auto kTimerPeriod = std::chrono::milliseconds(500);

class HeadlessWindow final : public CaptureWindow {
 public:
  explicit HeadlessWindow(WindowSession& session) : session_(session) {}

  int RunModal() override {
    auto lock = window::CaptureWindowLock::TryAcquire();
    if (!lock) {
      logging::Logger::Error("$QVCore$ Unable to create the GUI...");
      window::BoxRequest busy;
      busy.caption = session_.View().caption;
      busy.text = "Device is busy, please try again";
      window::ShowMessageBox(busy);
      return -1;
    }
    session_.Shown();
    const Prompter prompt = [](const window::BoxRequest& request) { return window::ShowMessageBox(request); };
    while (!WaitForTick()) {
      if (session_.OnResultTimer(prompt) != WindowEnding::None) break;
    }
    return 0;
  }

  void Redraw(int) override {}

  void RequestEnd() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      endRequested_ = true;
    }
    wake_.notify_all();
  }

 private:
  // True when an end was requested during the wait.
  bool WaitForTick() {
    std::unique_lock<std::mutex> hold(lock_);
    return wake_.wait_for(hold, kTimerPeriod, [&] { return endRequested_; });
  }

  WindowSession& session_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool endRequested_ = false;
};

std::mutex factoryLock;
CaptureWindowFactory factory;

}  // namespace

std::unique_ptr<CaptureWindow> MakeHeadlessWindow(WindowSession& session) {
  return std::make_unique<HeadlessWindow>(session);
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
  return chosen ? chosen(session) : MakeHeadlessWindow(session);
}

}  // namespace sarn::core::session
