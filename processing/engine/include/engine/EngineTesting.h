// Test-only controls of the engine: fault injection into its allocations.
#pragma once

#include <cstdint>

#include "engine/EngineContext.h"

namespace sarn::engine::testing {

// The n-th engine allocation from now (n >= 1) fails as if memory were short; 0 turns the fault off.
void FailNthAllocation(int64_t n);

// Number of engine allocations made so far in this process (work images, feature sets, contexts, the passes'
// scratch memory).
int64_t AllocationsMade();

// The global context while the engine is started, else NULL.
EngineContext* GlobalContext();

// The record interface's context while the engine is started, else NULL.
EngineContext* RecordContext();

}  // namespace sarn::engine::testing
