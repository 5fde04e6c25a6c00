#include "engine/EngineTrace.h"

#include "logging/Logger.h"

namespace sarn::engine {

void EngineTrace(std::string_view text) { sarn::logging::Logger::Debug(text); }

}  // namespace sarn::engine
