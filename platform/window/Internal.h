// What the layer's own files share and its header does not show.
#pragma once

#include <chrono>

#include "platform/window.h"

namespace sarn::platform::window::internal {

// A box answered without a display: the newest ScopedBoxRecorder takes it, else it is logged with its default.
BoxAnswer AnswerWithoutDisplay(const BoxRequest& request);

// True when $DISPLAY names a display (set and not empty).
bool DisplayNamed();

// Waits up to `timeout` (none: without end) for `descriptor` to become readable; true when it is.
bool WaitReadable(int descriptor, std::optional<std::chrono::milliseconds> timeout);

// The time from now to `deadline`, rounded up to whole milliseconds and never negative.
std::chrono::milliseconds Until(Instant now, Instant deadline);

}  // namespace sarn::platform::window::internal
