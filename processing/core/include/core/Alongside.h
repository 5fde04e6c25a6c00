// Two independent pieces of one call run side by side: `side` on a thread of its own, `main` on the caller. The
// side's row bands run on its thread, and the shared pool leaves it a core meanwhile (BesideBands in RowBands.h).
#pragma once

#include <functional>

namespace sarn::core {

// Returns when both have finished. An exception of either reaches the caller (main's first); when no thread can
// be started, side runs after main on the caller.
void RunAlongside(const std::function<void()>& side, const std::function<void()>& main);

}  // namespace sarn::core
