// The modal capture window: the instruction and title over a background picture, an animation until the first
// image arrives and then the captured image, thumbnails of three captures, a status line and an Exit button. A
// 500 ms timer reads the session's flags, asks the person what to do after a failure, and ends the window when the
// session is over.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/window.h"
#include "window/WindowLayout.h"
#include "window/WindowSession.h"

namespace sarn::core::window {

class CaptureWindow {
 public:
  // `backend` shows the window (nullptr: the window cannot be created); pictures come from `systemFolder`.
  CaptureWindow(WindowSession& session, std::unique_ptr<platform::window::Backend> backend,
                std::filesystem::path systemFolder);
  ~CaptureWindow();
  CaptureWindow(const CaptureWindow&) = delete;
  CaptureWindow& operator=(const CaptureWindow&) = delete;

  // Runs the window on the calling thread until it ends: 0 when it closed, -1 when it cannot be opened or another
  // capture window holds the lock file (then logged and the "Device is busy" box shown). `shown` runs once the window is on the screen.
  int RunModal(const std::function<void()>& shown = {});

  // From any thread. Slot -1 repaints the whole window, 0 the animation control, 1..captures expected a thumbnail.
  void Redraw(int slot);
  // Ends the window at once without a prompt; an open box closes and its answer is dropped.
  void RequestEnd();

 private:
  class Running;
  void PostToRunning(std::function<void(Running&)> task);

  WindowSession& session_;
  std::unique_ptr<platform::window::Backend> backend_;
  std::filesystem::path systemFolder_;
  std::mutex runningLock_;
  Running* running_ = nullptr;
  std::atomic<bool> endRequested_{false};
};

}  // namespace sarn::core::window
