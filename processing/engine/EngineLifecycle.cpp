#include "engine/EngineLifecycle.h"

#include <mutex>
#include <new>

#include "GlobalContext.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

struct EngineState {
  std::mutex lock;
  int32_t useCount = 0;
  std::shared_ptr<EngineContext> global;
};

EngineState& State() {
  static EngineState state;
  return state;
}

// Hooks of the start and stop; the engine needs nothing of them beyond their values.
int32_t StartHook() { return 1; }
void StopHook() {}
int32_t OneUserLeftHook() { return 0; }

}  // namespace

ResolvedContext::ResolvedContext(EngineContext* given) : ctx_(given) {
  if (given != nullptr) return;
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  held_ = state.global;
  ctx_ = held_.get();
}

bool IsGlobalContext(const EngineContext* ctx) {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  return ctx != nullptr && ctx == state.global.get();
}

EngineContext* testing::GlobalContext() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  return state.global.get();
}

int32_t EngineInit() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  if (state.useCount > 0) return state.useCount++;
  StartHook();
  EngineContext* created = EngineCreateContext();
  if (created == nullptr) return kEngineOutOfMemory;
  try {
    state.global = std::shared_ptr<EngineContext>(created);  // frees `created` itself when it throws
  } catch (const std::bad_alloc&) {
    return kEngineOutOfMemory;
  }
  state.useCount = 1;
  return 0;
}

int32_t EngineTerminate() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  if (state.useCount == 0) return kEngineNoContext;
  --state.useCount;
  if (state.useCount == 1) OneUserLeftHook();
  if (state.useCount == 0) {
    state.global.reset();
    StopHook();
  }
  return state.useCount;
}

}  // namespace sarn::engine
