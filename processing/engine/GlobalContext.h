// Access to the global context for the entry points that take a context argument.
#pragma once

#include <memory>

#include "engine/EngineContext.h"
#include "engine/EngineRecords.h"

namespace sarn::engine {

// The context an entry point works on: the one given, or for NULL the global context, kept alive until this
// object goes (a last EngineTerminate meanwhile only drops the global pointer). Empty when there is none.
class ResolvedContext {
 public:
  // Which context a NULL argument means: the global one, or the record interface's.
  enum class Fallback { Global, Records };
  explicit ResolvedContext(EngineContext* given, Fallback fallback = Fallback::Global);
  EngineContext* get() const { return ctx_; }
  explicit operator bool() const { return ctx_ != nullptr; }

 private:
  std::shared_ptr<EngineContext> held_;
  EngineContext* ctx_ = nullptr;
};

bool IsGlobalContext(const EngineContext* ctx);

// The record interface's process-wide settings, under the lifecycle lock.
EngineRecordSettings ReadRecordSettings();
void WriteRecordSettings(const EngineRecordSettings& settings);

}  // namespace sarn::engine
