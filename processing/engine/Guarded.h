// Runs an entry point's work and turns an exception (a shortage of memory) into -2 with a trace line.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "engine/EngineStatus.h"
#include "engine/EngineTrace.h"

namespace sarn::engine {

template <typename Work>
int32_t Guarded(const char* routine, Work work) {
  try {
    return work();
  } catch (const std::exception&) {
    EngineTrace(std::string("Exception Occurred in ") + routine);
    return kEngineOutOfMemory;
  }
}

}  // namespace sarn::engine
