// The record interface's process-wide settings and its security levels.
#include "RecordSettings.h"

#include <algorithm>

#include "GlobalContext.h"
#include "Saturating.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

constexpr int32_t kSelectorIndex = 1;  // in `values`
constexpr int32_t kLevelTuningFirst = 7;  // tuning values 7..10 follow the security level
constexpr int32_t kPairBudgetLarge = 0;
constexpr int32_t kPairBudgetSmall = 256;

struct Preset {
  int32_t presetValue, tuning0, tuning1;
};

struct LevelValues {
  int32_t tuning[4];
  int32_t switches[3];
};

LevelValues ValuesOfLevel(int32_t level) {
  switch (level) {
    case 0: return {{700, 1400, 35, 300}, {1, 1, 1}};
    case 1: return {{700, 1400, 35, 300}, {1, 1, 0}};
    case 2: return {{600, 1200, 35, 300}, {1, 1, 0}};
    case 3: return {{500, 1100, 35, 300}, {1, 1, 0}};
    case 4: return {{400, 800, 50, 150}, {1, 1, 0}};
    default: return {{400, 800, 50, 150}, {0, 0, 0}};
  }
}

void ApplyPreset(EngineRecordSettings& s) {
  const int32_t selector = std::clamp(s.values[kSelectorIndex], -1, 3);
  s.values[kSelectorIndex] = selector;
  if (selector == -1) {
    s.tuning[0] = std::clamp(s.tuning[0], 0, 7);
    s.tuning[1] = std::min(s.tuning[1], 7 - s.tuning[0]);
    return;
  }
  constexpr Preset kPresets[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 4}};
  const Preset p = kPresets[selector];
  s.presetValue = p.presetValue;
  s.tuning[0] = p.tuning0;
  s.tuning[1] = p.tuning1;
}

void ApplyLevel(EngineRecordSettings& s) {
  s.securityLevel = std::clamp(s.securityLevel, -1, 5);
  if (s.securityLevel == -1) return;
  const LevelValues v = ValuesOfLevel(s.securityLevel);
  std::copy(std::begin(v.tuning), std::end(v.tuning), s.tuning + kLevelTuningFirst);
  std::copy(std::begin(v.switches), std::end(v.switches), s.switches);
}

}  // namespace

EngineRecordSettings DefaultRecordSettings() {
  return {120,
          {1, 3, 3, 5, 7},
          {130, 115, 19, 17, 196, 207},
          2,
          {30, 20},
          {0, 4, 12, 1, 1, 13, 10, 350, 700, 50, 150, 30, 900, 40, 30, 900, 100, 200, 1},
          {1, 1, 0},
          4};
}

void EngineResetRecordSettings() { WriteRecordSettings(DefaultRecordSettings()); }

int32_t EngineGetRecordSettings(EngineRecordSettings* out) {
  if (out == nullptr) return kEngineNullArgument;
  *out = ReadRecordSettings();
  return 1;
}

int32_t EngineSetRecordSettings(const EngineRecordSettings* in) {
  if (in == nullptr) return kEngineNullArgument;
  EngineRecordSettings s = *in;
  ApplyPreset(s);
  ApplyLevel(s);
  WriteRecordSettings(s);
  return 1;
}

int32_t ScoreScale::Outward(int32_t engineScore) const {
  return std::max(Saturate((int64_t{slope} * engineScore + offset) / 1000), 0);
}

int32_t ScoreScale::Inward(int32_t threshold) const {
  return std::max(Saturate((int64_t{threshold} * 1000 - offset) / slope), 0);
}

ScoreScale ApplySecurityLevel(EngineContext& ctx) {
  const int32_t level = ReadRecordSettings().securityLevel;
  ScoreScale scale{497, 10658};
  if (level >= 1 && level <= 3) scale = {993, -813};
  if (level == 4) scale = {753, 15752};
  if (level == 5) scale = {1902, 10210};
  const bool lowest = level <= 0;
  EngineSetParameter(220, lowest ? kPairBudgetLarge : kPairBudgetSmall, &ctx);
  EngineSetParameter(20021, lowest ? 1015 : 1000, &ctx);
  EngineSetParameter(20022, lowest ? 3821 : 0, &ctx);
  return scale;
}

void EngineApplySecurityLevel(EngineContext* ctx, int32_t* slope, int32_t* offset) {
  ResolvedContext context(ctx, ResolvedContext::Fallback::Records);
  if (!context) return;
  const ScoreScale scale = ApplySecurityLevel(*context.get());
  if (slope != nullptr) *slope = scale.slope;
  if (offset != nullptr) *offset = scale.offset;
}

}  // namespace sarn::engine
