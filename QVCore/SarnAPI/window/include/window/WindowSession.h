// What the capture window needs of the capture session it shows: the session's flags and images, and the
// session's own steps for resuming, restarting, exiting and ending. The capture session implements it; tests fake
// it. Every call comes from the window's loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::core::window {

// The notices the capture thread raises, in the order the window takes them.
enum class Notice {
  ExtractionFailed,
  CaptureFailed,
  ServiceFailed,
  FeatureSize,
  GeneralizedQuality,      // three-capture mode only
  GeneralizationFailed,    // three-capture mode only
  FakeFinger,
};

// How the window ended a session, for the session's ending (which sets the code).
enum class Ending {
  Completed,      // every expected capture done and both session threads ended
  AfterNotice,    // an OK-only prompt after a failure notice was answered
  Cancelled,      // Cancel on a prompt
};

enum class LogLevel { Debug, Info };

// What the window shows for the whole of its life.
struct WindowLook {
  int scannerKind = -1;
  bool threeCapture = false;  // generalisation mode not 0
  int capturesExpected = 1;
  std::string title;    // of SetWindowTitle, UTF-8
  std::string caption;  // of SetMessageHeader: the caption of the window's prompts
};

// A copy of a slot's image: 8-bit grey, rows top-down, width bytes a row.
struct SlotImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class WindowSession {
 public:
  virtual ~WindowSession() = default;

  virtual WindowLook Look() = 0;
  // `captureAnswered`: 0 while waiting for the finger, 1 while processing.
  virtual int CaptureAnswered() = 0;
  // A copy of image slot `slot` (0: the capture in the animation control, 1..3: the thumbnails), taken under the
  // core's lock; nullopt when the slot holds no image object.
  virtual std::optional<SlotImage> CopySlot(int slot) = 0;

  // The result timer's view: neither `processingImage` nor `cycleFinished` other than 1.
  virtual bool CycleEnded() = 0;
  // `cycleFinished` to 0, which also clears `NeedToStopProcess`.
  virtual void AcknowledgeCycle() = 0;
  virtual void SetMessageBoxShown(bool shown) = 0;
  // Clears the notice's flag; true when it was raised.
  virtual bool TakeNotice(Notice notice) = 0;
  // Clears `capturePaused`: the capture thread captures again.
  virtual void ResumeCapture() = 0;
  // Sets `NeedToStopProcess`.
  virtual void RequestStop() = 0;
  // Empties the slots and sets `capturesDone` to 0, for the three captures to start again.
  virtual void RestartThreeCaptures() = 0;
  // Takes the scanner's template into the session's shared template when the captures are complete.
  virtual void TakeTemplate() = 0;
  virtual bool AllCapturesDone() = 0;
  // `threadCount`: session threads that have ended.
  virtual int EndedThreads() = 0;

  // The Exit steps: the stop command to the service, then, when it went through, the stop of the scanner and of
  // both session threads (waiting for the capture thread); the session's result becomes -907, or -908 when the
  // command failed. 0 when it went through.
  virtual int Exit() = 0;
  // The session's ending: the sealing and capture threads are ended and waited for, the code set from `how`.
  virtual void End(Ending how) = 0;

  virtual void Log(LogLevel level, std::string_view line) = 0;
};

}  // namespace sarn::core::window
