// The descriptor table of the engine's numbered parameters: for every id its field, store rule, default (the value
// of a new context, mode 0) and whether a mode change writes it.
#pragma once

#include <cstdint>
#include <span>

#include "engine/EngineContext.h"

namespace sarn::engine {

enum class StoreRule {
  Byte,           // clamped to 0..255
  NonNegative,    // negative values become 0
  UpToThree,      // clamped to 0..3
  Positive,       // values of 0 or less are refused (the value is a divisor)
  Raw,            // stored as given
  Flag,           // stored as given; on when not 0
  UpToFullTurn,   // rotation limit, clamped to 0..120
  TemplateLevel,  // general 110
  MatchLevel,     // general 210
  PairBudget,     // general 220
  Mode,           // general 1000
};

struct ParameterDescriptor {
  int32_t id;
  uint8_t EngineContext::*byteField;  // set for the byte-wide fields
  int32_t EngineContext::*intField;   // set for the others
  StoreRule rule;
  int32_t defaultValue;
  bool setByMode;
};

inline constexpr int32_t kFirstTuningId = 10000;
inline constexpr int32_t kTypeInteger = 6;
inline constexpr int32_t kTypeFlag = 10;
inline constexpr int32_t kTypeText = 100;
inline constexpr int32_t kTypeFixedNumber = 5;

std::span<const ParameterDescriptor> ParameterTable();
// The descriptor of a writable id, or NULL.
const ParameterDescriptor* FindParameter(int32_t id);

int32_t ReadField(const EngineContext& ctx, const ParameterDescriptor& parameter);
// Stores the value as it is (the caller has applied the store rule).
void WriteField(EngineContext& ctx, const ParameterDescriptor& parameter, int32_t value);
// Every field of the table set to its default.
void ApplyDefaults(EngineContext& ctx);

}  // namespace sarn::engine
