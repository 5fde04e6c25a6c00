// A test library that links the processing library, so that a test can load two of them into one process and
// see that each keeps its own engine start count and global context.
#include <cstdint>

#include "engine/EngineLifecycle.h"

extern "C" __attribute__((visibility("default"))) int32_t EngineTwinInit() { return sarn::engine::EngineInit(); }

extern "C" __attribute__((visibility("default"))) int32_t EngineTwinTerminate() {
  return sarn::engine::EngineTerminate();
}
