// The sealing builders' error-text log, "Cxf-Core.LOG" in the environment's error-log folder.
#pragma once

#include <string_view>

#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

inline constexpr std::string_view kCoreErrorLogFileName = "Cxf-Core.LOG";

// Appends one line; an empty text writes nothing.
void CoreErrorLog(const state::SealEnvironment& environment, std::string_view text);

}  // namespace sarn::core::sealing
