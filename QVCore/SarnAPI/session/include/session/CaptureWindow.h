// The capture window of a window-mode session (IsGUIRequired 1) and what it may call on the session.
//
// Threads. `CaptureWindow::RunModal` runs on the caller's thread of ImageCapturingProcess and returns when the
// window has closed; every `WindowSession` operation marked "window thread" may be called only from inside
// RunModal, on that thread. `Redraw` and `RequestEnd` are called by the session from any thread (its capture thread,
// the stop call's thread) and must only note the request for the window's own loop. The window never reads the
// session's images directly: `CopySlot` hands out copies.
//
// Life. The session makes the window through the factory after it has started its threads and before RunModal;
// the window must take the "a capture window is open" lock (platform/window.h) as it opens, call `Shown` once it
// is on screen, and end itself when the session's steps say so. The session destroys the window after RunModal has
// returned and both session threads have ended. Without a factory of its own the session shows the capture window
// of window/CaptureWindow.h: on the display of DISPLAY, or headless without one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "window/WindowSession.h"

namespace sarn::core::session {

// What the Exit button's steps did.
enum class ExitResult {
  Ended,         // the session stopped: the window ends (the session returns -907)
  StopFailed,    // the service refused the stop: the window stays (the session returns -908 unless stopped later)
  AlreadyExiting // an exit is in progress: nothing happened
};

// The window's prompts: shown owned by the window, answered by the person.
using Prompter = std::function<platform::window::BoxAnswer(const platform::window::BoxRequest&)>;

class WindowSession {
 public:
  virtual ~WindowSession() = default;

  // Window thread. The window is on screen and holds the lock: the capture thread starts capturing.
  virtual void Shown() = 0;
  // Window thread. One step of the 500 ms result timer for a window without prompts of its own: shows at most one
  // notice through `prompt`, takes the template, and says how the window is to end now (it has then already run
  // `EndWindow`); nullopt while the window stays.
  virtual std::optional<window::Ending> OnResultTimer(const Prompter& prompt) = 0;
  // Window thread. The Exit button's steps after the person confirmed (the window logs the click around them).
  virtual ExitResult Exit() = 0;
  // Window thread. The session's ending: the capture stopped, the sealing thread released, and the wait for the
  // capture thread. The code follows from what the session saw (a notice's failure, a cancel, or the results).
  virtual void EndWindow() = 0;
  // Window thread. Empties the instance's template; when the captures are complete (or in single-capture mode)
  // its bytes become the session's shared template.
  virtual void TakeTemplate() = 0;
  // Window thread. Clears a notice's flag; true when the capture thread had raised it.
  virtual bool TakeNotice(window::Notice notice) = 0;
  // Window thread. Resume a paused capture thread (OK on a notice that captures again).
  virtual void Resume() = 0;
  // Window thread. Start the three captures again (OK after a failed generalisation or quality).
  virtual void RestartThreeCaptures() = 0;

  // Any thread. A copy of slot `slot`'s image taken under the core's lock (0 the current capture, 1..3 the
  // thumbnails); nullopt when the slot holds no image object.
  virtual std::optional<window::SlotImage> CopySlot(int slot) const = 0;
  // Any thread. What the window shows for the whole of its life.
  virtual window::WindowLook Look() const = 0;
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

// The factory of window-mode sessions; an empty one restores the display window.
void SetCaptureWindowFactory(CaptureWindowFactory factory);
std::unique_ptr<CaptureWindow> MakeCaptureWindow(WindowSession& session);

// The capture window of window/CaptureWindow.h over `session`: on the display of DISPLAY (nullptr backend, and
// so "cannot open", when that display cannot be used), headless without one.
std::unique_ptr<CaptureWindow> MakeDisplayWindow(WindowSession& session);

}  // namespace sarn::core::session
