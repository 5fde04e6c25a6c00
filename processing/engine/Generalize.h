// The core of both generalisation entry points.
#pragma once

#include <array>
#include <cstdint>

#include "MatchData.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

// Merges three feature sets into `result`'s minutiae: the reference index, or -1 when a directed comparison
// scores below `threshold`.
int32_t EngineMergeTemplates(MatchData& data, const std::array<const EngineFeatures*, 3>& templates,
                             EngineFeatures& result, int32_t threshold, int32_t rotationLimit,
                             const MatchSettings& settings);

}  // namespace sarn::engine
