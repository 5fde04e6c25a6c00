// The engine's tuned modes: what each mode changes against mode 0, and the score slope and offset of every mode
// by pair budget and matching level.
#pragma once

#include <cstdint>

#include "engine/EngineContext.h"

namespace sarn::engine {

// Sets the mode's values, stores the mode and applies the mode table: 0, or -5 with nothing changed for a mode
// that does not exist.
int32_t EngineSetMode(EngineContext& ctx, int32_t mode);

}  // namespace sarn::engine
