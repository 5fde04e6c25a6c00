// One run of the capture window: its surface, loop, timers, pictures and the state of its Exit button.
#pragma once

#include <memory>
#include <optional>

#include "window/CaptureWindow.h"

namespace sarn::core::window {

class CaptureWindow::Running {
 public:
  Running(WindowSession& session, pw::Backend& backend, const std::filesystem::path& systemFolder);

  bool Opened() const { return surface_ != nullptr; }
  // Paints everything, shows it and starts the timers.
  void Show();
  int Run() { return loop_.Run(); }

  void RedrawSlot(int slot);
  void EndNow();
  // From any thread: runs `task` on the window's loop.
  void Post(std::function<void()> task) { loop_.Post(std::move(task)); }

 private:
  // Painting, each child clipped to its own rectangle.
  void PaintAll();
  void PaintBackground();
  void PaintAnimation();
  void PaintThumbnail(int n);
  void PaintStatus();
  void PaintExitButton();
  void Present() { surface_->Present(); }
  const pw::Picture* Load(const std::filesystem::path& path);

  // Timers and input.
  void OnFrameTick(void (Running::*paint)());
  void OnResultTick();
  void OnPress(pw::Point at);
  void RunExitFlow(bool confirm);
  bool HandleNotice();
  void EndBy(Ending how);
  std::optional<pw::BoxAnswer> Ask(const pw::BoxRequest& request);
  void LogDialog(std::string_view what, LogLevel level = LogLevel::Debug);

  WindowSession& session_;
  pw::ModalLoop loop_;
  WindowLook look_;
  WindowLayout layout_;
  KindPictures pictures_;
  pw::PictureCache cache_;
  std::unique_ptr<pw::Surface> surface_;
  int frame_ = 0;  // shared by the animation and the status line
  int boxesOpen_ = 0;
  bool exitClicked_ = false;
};

}  // namespace sarn::core::window
