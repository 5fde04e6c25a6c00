// The record interface's settings defaults and its score scale.
#pragma once

#include <cstdint>

#include "engine/EngineRecords.h"

namespace sarn::engine {

EngineRecordSettings DefaultRecordSettings();

struct ScoreScale {
  int32_t slope;
  int32_t offset;
  // The interface's score of an engine score, at least 0.
  int32_t Outward(int32_t engineScore) const;
  // The engine threshold of an interface threshold, at least 0.
  int32_t Inward(int32_t threshold) const;
};

// Applies the settings' security level to the context and gives its scale.
ScoreScale ApplySecurityLevel(EngineContext& ctx);

}  // namespace sarn::engine
