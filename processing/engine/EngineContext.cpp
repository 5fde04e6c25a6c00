#include "engine/EngineContext.h"

#include <new>

#include "Allocation.h"
#include "GlobalContext.h"
#include "MatchData.h"
#include "ParameterTable.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {

EngineContext* EngineCreateContext() {
  if (!AllocationAllowed()) return nullptr;
  auto* ctx = new (std::nothrow) EngineContext();
  if (ctx != nullptr) ApplyDefaults(*ctx);
  return ctx;
}

int32_t EngineFreeContext(EngineContext* ctx) {
  if (ctx == nullptr) return kEngineNullArgument;
  if (IsGlobalContext(ctx)) return kEngineBadValue;
  delete ctx;
  return kEngineOk;
}

}  // namespace sarn::engine
