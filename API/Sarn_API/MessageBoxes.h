// The message boxes the library shows for its own codes. The boxes in use sit behind one small interface; the
// default is the platform's message box (a real box on a display, logged and answered at once without one).
#pragma once

#include <string_view>

namespace sarn::api {

enum class BoxStyle { Plain, Information };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(std::string_view text, std::string_view caption, BoxStyle style) = 0;
};

// The boxes in use; SetMessageBoxes(nullptr) returns to the default.
MessageBoxes& CurrentMessageBoxes();
void SetMessageBoxes(MessageBoxes* boxes);

// The information icon for -508, -509 and -515, the plain style for every other code.
BoxStyle StyleOfCode(int code);

// Shows the message of `code` with the caption "SARN_API" when the caller asked for a window (IsGUIRequired
// holds exactly 1).
void ShowCodeBox(int code);

}  // namespace sarn::api
