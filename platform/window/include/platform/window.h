// Windows and message boxes for the kit's own user interface: the lock that says a capture window is open in some
// process of this user, and message boxes that a person answers. Without a display every box is headless: its
// caption, text and answer go to the host's log sink and it takes its default answer (the first button) at once.
// Tests script the answers and record every box.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::platform::window {

// ---- "a capture window is open" ------------------------------------------------------------------------------

// The lock file, "capture-window.lock" in the per-user private temporary folder; nullopt when that folder is
// refused.
std::optional<std::filesystem::path> CaptureWindowLockPath();

// An exclusive flock on the lock file, held for the life of the object (move-only). A second holder in this or
// another process of the user is refused.
class CaptureWindowLock {
 public:
  // nullopt when another holder has it or the file cannot be opened.
  static std::optional<CaptureWindowLock> TryAcquire();

  CaptureWindowLock(CaptureWindowLock&& other) noexcept;
  CaptureWindowLock& operator=(CaptureWindowLock&& other) noexcept;
  CaptureWindowLock(const CaptureWindowLock&) = delete;
  CaptureWindowLock& operator=(const CaptureWindowLock&) = delete;
  ~CaptureWindowLock();

 private:
  explicit CaptureWindowLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// True when some holder has the lock now (a probe that takes and drops it when free).
bool IsCaptureWindowOpen();

// ---- message boxes ---------------------------------------------------------------------------------------------

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxAnswer { Ok, Cancel, Yes, No };

struct BoxRequest {
  std::string caption;
  std::string text;
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::None;
};

// The first button of `buttons`: OK or Yes.
BoxAnswer DefaultAnswer(BoxButtons buttons);

// "OK", "Cancel", "Yes", "No"; "information", "warning", ... for log lines.
std::string_view AnswerName(BoxAnswer answer);
std::string_view IconName(BoxIcon icon);

// Where a headless box writes its line; each deliverable routes it into its own Logger at info level. The line
// carries the caption, the text and the answer; the sink escapes what is not printable.
using BoxLogSink = std::function<void(std::string_view line)>;
void SetBoxLogSink(BoxLogSink sink);

// Shows a box with no owner and waits for its answer. Headless when no display can be used.
BoxAnswer ShowMessageBox(const BoxRequest& request);

// ---- test support ----------------------------------------------------------------------------------------------

// While alive, every box of the process is recorded here instead of being shown: it answers from `answers` in order
// (the default answer once they run out). Nested recorders: the newest one takes the boxes.
class ScopedBoxRecorder {
 public:
  explicit ScopedBoxRecorder(std::deque<BoxAnswer> answers = {});
  ScopedBoxRecorder(const ScopedBoxRecorder&) = delete;
  ScopedBoxRecorder& operator=(const ScopedBoxRecorder&) = delete;
  ~ScopedBoxRecorder();

  struct Shown {
    BoxRequest request;
    BoxAnswer answer;
  };
  // A copy of what was shown so far (boxes may come from other threads).
  std::vector<Shown> Boxes() const;

 private:
  friend BoxAnswer ShowMessageBox(const BoxRequest& request);
  BoxAnswer Record(const BoxRequest& request);

  struct State;
  State* state_;
  ScopedBoxRecorder* previous_;
};

}  // namespace sarn::platform::window
