#include "engine/EngineLifecycle.h"

#include <mutex>
#include <new>
#include <utility>

#include "GlobalContext.h"
#include "RecordSettings.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

struct EngineState {
  std::mutex lock;
  int32_t useCount = 0;
  std::shared_ptr<EngineContext> global;
  std::shared_ptr<EngineContext> records;  // the record interface's context
  EngineRecordSettings recordSettings{};
};

EngineState& State() {
  static EngineState state;
  return state;
}

// Hooks of the start and stop; the engine needs nothing of them beyond their values.
int32_t StartHook() { return 1; }
void StopHook() {}
int32_t OneUserLeftHook() { return 0; }

// A new context owned by a shared pointer, or none when memory is short.
std::shared_ptr<EngineContext> SharedContext() {
  EngineContext* created = EngineCreateContext();
  if (created == nullptr) return nullptr;
  try {
    return std::shared_ptr<EngineContext>(created);  // frees `created` itself when it throws
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

ResolvedContext::ResolvedContext(EngineContext* given, Fallback fallback) : ctx_(given) {
  if (given != nullptr) return;
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  held_ = fallback == Fallback::Global ? state.global : state.records;
  ctx_ = held_.get();
}

EngineRecordSettings ReadRecordSettings() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  return state.recordSettings;
}

void WriteRecordSettings(const EngineRecordSettings& settings) {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  state.recordSettings = settings;
}

bool IsGlobalContext(const EngineContext* ctx) {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  return ctx != nullptr && (ctx == state.global.get() || ctx == state.records.get());
}

EngineContext* testing::GlobalContext() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  return state.global.get();
}

EngineContext* testing::RecordContext() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  return state.records.get();
}

int32_t EngineInit() {
  EngineState& state = State();
  std::lock_guard guard(state.lock);
  if (state.useCount > 0) return state.useCount++;
  StartHook();
  std::shared_ptr<EngineContext> global = SharedContext();
  std::shared_ptr<EngineContext> records = global ? SharedContext() : nullptr;
  if (!records) return kEngineOutOfMemory;
  state.global = std::move(global);
  state.records = std::move(records);
  state.recordSettings = DefaultRecordSettings();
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
    state.records.reset();
    state.global.reset();
    StopHook();
  }
  return state.useCount;
}

}  // namespace sarn::engine

namespace sarn::engine {

int32_t EngineRelease() { return EngineTerminate(); }

}  // namespace sarn::engine
