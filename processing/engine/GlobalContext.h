// Access to the global context for the entry points that take a context argument.
#pragma once

#include <memory>

#include "engine/EngineContext.h"

namespace sarn::engine {

// The context an entry point works on: the one given, or for NULL the global context, kept alive until this
// object goes (a last EngineTerminate meanwhile only drops the global pointer). Empty when there is none.
class ResolvedContext {
 public:
  explicit ResolvedContext(EngineContext* given);
  EngineContext* get() const { return ctx_; }
  explicit operator bool() const { return ctx_ != nullptr; }

 private:
  std::shared_ptr<EngineContext> held_;
  EngineContext* ctx_ = nullptr;
};

bool IsGlobalContext(const EngineContext* ctx);

}  // namespace sarn::engine
