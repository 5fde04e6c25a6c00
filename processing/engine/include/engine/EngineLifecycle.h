// The engine's reference-counted start and stop. The first start makes the global context that a NULL context
// argument means; the last stop frees it. The count and the global context belong to the library copy that a
// deliverable links, and are changed under one lock.
#pragma once

#include <cstdint>

namespace sarn::engine {

// The count as it was before the call (0 on the first start), or -2 when the start fails (count unchanged).
int32_t EngineInit();

// The count after the call, or -3 when the engine was not started.
int32_t EngineTerminate();

}  // namespace sarn::engine
