// The engine's developer traces: progress lines that are useful when following an extraction by hand.
#pragma once

#include <string_view>

namespace sarn::engine {

// Writes one developer trace line (the deliverable's Logger at debug level). Never carries template bytes.
void EngineTrace(std::string_view text);

}  // namespace sarn::engine
