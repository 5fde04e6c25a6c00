// The extraction driver: turns a 500-dpi grey row image into a feature set by running the passes in their fixed
// order, each with its tuning parameters, and leaves the processed binary image in the source rows.
#pragma once

#include <cstdint>

#include "engine/EngineContext.h"
#include "engine/EngineFeatures.h"
#include "engine/EnginePasses.h"
#include "engine/EngineStageObserver.h"
#include "engine/RowImage.h"

namespace sarn::engine {

// The foreground quality measure below which the minutia filter also tests the contrast (with 10019 on).
inline constexpr int32_t kGoodImageMeasure = 96;
// Radius of the optional mask dilation.
inline constexpr int32_t kMaskDilationRadius = 5;

// Runs the default passes. Returns the foreground measure 0..255 when parameter 11000 is on, else 1 when the
// measure is below parameter 10000 and 0 otherwise; -2 when memory is short; -102 for a side outside 16..2048.
// `source` (S) is changed in place; `out` is refilled.
int32_t EngineExtract(RowImage& source, EngineFeatures& out, const EngineContext& ctx);

// The same with a given pass table, showing each step's result to `observer` when one is given.
int32_t EngineExtractWith(const EnginePassTable& passes, RowImage& source, EngineFeatures& out,
                          const EngineContext& ctx, EngineStageObserver* observer = nullptr);

}  // namespace sarn::engine
