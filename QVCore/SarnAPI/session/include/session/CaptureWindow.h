// The capture window of a window-mode session (IsGUIRequired 1) and what it may call on the session.
//
// Threads. `CaptureWindow::RunModal` runs on the caller's thread of ImageCapturingProcess and returns when the
// window has closed; every `WindowSession` operation marked "window thread" may be called only from inside
// RunModal, on that thread. `Redraw` and `RequestEnd` are called by the session from any thread (its capture thread,
// the stop call's thread) and must only note the request for the window's own loop. The window never reads the
// session's images directly: `Picture` hands out copies.
//
// Life. The session makes the window through the factory after it has started its threads and before RunModal;
// the window must take the "a capture window is open" lock (platform/window.h) as it opens, call `Shown` once it
// is on screen, run `OnResultTimer` every 500 ms, and end itself when that returns an ending. The session destroys
// the window after RunModal has returned and both session threads have ended.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace sarn::core::session {

// How a window's session step ended it.
enum class WindowEnding {
  None,       // the window stays
  Completed,  // every capture done and both threads ended
  NoticeOk,   // an OK-only notice was answered
  Cancel,     // an OK/Cancel notice was cancelled (the capture is stopped)
  Exit,       // the Exit steps stopped the session
};

// What the Exit button's steps did.
enum class ExitResult {
  Ended,         // the session stopped: the window ends (the session returns -907)
  StopFailed,    // the service refused the stop: the window stays (the session returns -908 unless stopped later)
  AlreadyExiting // an exit is in progress: nothing happened
};

// A copy of one slot's image for drawing; empty when the slot holds none.
struct SlotPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// What the window shows besides the pictures.
struct WindowView {
  std::string title;       // the window title (SetWindowTitle)
  std::string caption;     // caption of the window's message boxes (SetMessageHeader)
  int scannerKind = -1;    // choice of pictures
  bool threeCaptures = false;
  int capturesExpected = 1;
  int captureAnswered = 0; // 0 waiting for the finger, 1 processing
};

// The window's prompts: shown owned by the window, answered by the person.
using Prompter = std::function<platform::window::BoxAnswer(const platform::window::BoxRequest&)>;

class WindowSession {
 public:
  virtual ~WindowSession() = default;

  // Window thread. The window is on screen and holds the lock: the capture thread starts capturing.
  virtual void Shown() = 0;
  // Window thread. One step of the 500 ms result timer: shows at most one notice through `prompt`, takes the
  // template, and says whether the window is to end now (it has then already released and waited for the threads).
  virtual WindowEnding OnResultTimer(const Prompter& prompt) = 0;
  // Window thread. The Exit button's steps after the person confirmed.
  virtual ExitResult Exit() = 0;
  // Window thread. A copy of the instance's template, which is emptied; length 0 when it held none.
  virtual std::vector<std::uint8_t> TakeTemplate() = 0;
  // Window thread. Resume a paused capture thread (OK on a notice that captures again).
  virtual void Resume() = 0;
  // Window thread. Start the three captures again (OK after a failed generalisation or quality).
  virtual void RestartThreeCaptures() = 0;

  // Any thread.
  virtual SlotPicture Picture(int slot) const = 0;
  virtual WindowView View() const = 0;
};

class CaptureWindow {
 public:
  virtual ~CaptureWindow() = default;
  // Caller's thread: shows the window and runs it until it closes. 0 closed, -1 it cannot open.
  virtual int RunModal() = 0;
  // Any thread: show slot `slot` again (-1 everything, 0 the current capture, 1..3 the thumbnails).
  virtual void Redraw(int slot) = 0;
  // Any thread: close as soon as possible, asking nothing.
  virtual void RequestEnd() = 0;
};

using CaptureWindowFactory = std::function<std::unique_ptr<CaptureWindow>(WindowSession&)>;

// The factory of window-mode sessions; an empty one restores the headless window.
void SetCaptureWindowFactory(CaptureWindowFactory factory);
std::unique_ptr<CaptureWindow> MakeCaptureWindow(WindowSession& session);

// A window that draws nothing: it takes the lock, runs the result timer every `period` and answers its notices
// through platform/window's message boxes (headless: logged, first button).
std::unique_ptr<CaptureWindow> MakeHeadlessWindow(WindowSession& session);

}  // namespace sarn::core::session
