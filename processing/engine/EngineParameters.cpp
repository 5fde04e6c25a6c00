// Reading and writing the numbered parameters of a context.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "GlobalContext.h"
#include "ModeTable.h"
#include "ParameterTable.h"
#include "engine/EngineContext.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

constexpr int32_t kTypeQueryId = 0;
constexpr int32_t kNameId = 10;
constexpr int32_t kVersionId = 11;
constexpr int32_t kElevenId = 12;
constexpr int32_t kNoticeId = 13;
constexpr int32_t kVersionNumber = 0x40001;
constexpr int32_t kElevenNumber = 11;
constexpr int32_t kPairBudgetLarge = 0;
constexpr int32_t kPairBudgetSmall = 256;
constexpr int32_t kRotationAny = 120;

bool IsText(int32_t id) { return id == kNameId || id == kNoticeId; }
bool IsFixedNumber(int32_t id) { return id == kVersionId || id == kElevenId; }
bool IsReadOnly(int32_t id) { return id == kTypeQueryId || IsText(id) || IsFixedNumber(id); }

std::string_view Text(int32_t id) { return id == kNameId ? kEngineName : kEngineNotice; }

int32_t SetTemplateLevel(EngineContext& ctx, int32_t level) {
  if (level < 0 || level > 2) return kEngineBadValue;
  ctx.templateLevel = level;
  ctx.templateOrientation = level == 0 ? 1 : 0;
  ctx.templateQualityBytes = level <= 1 ? 1 : 0;
  return kEngineOk;
}

int32_t SetMatchLevel(EngineContext& ctx, int32_t level) {
  if (level < 0 || level > 2) return kEngineBadValue;
  ctx.matchLevel = level;
  ctx.compareOrientation = level == 0 ? 1 : 0;
  ctx.weighByQuality = level <= 1 ? 1 : 0;
  return EngineApplyModeTable(ctx);
}

int32_t SetPairBudget(EngineContext& ctx, int32_t budget) {
  if (budget != kPairBudgetLarge && budget != kPairBudgetSmall) return kEngineBadValue;
  const bool large = budget == kPairBudgetLarge;
  ctx.pairBudgetFirst = large ? 700 : 150;
  ctx.pairBudgetSecond = large ? 1400 : 300;
  ctx.twoWayBandLow = 20;
  ctx.twoWayBandHigh = 500;
  ctx.pairBudget = budget;
  return EngineApplyModeTable(ctx);
}

// Applies the store rule of a plain field; false when the value is refused.
bool StoredValue(StoreRule rule, int32_t value, int32_t& stored) {
  switch (rule) {
    case StoreRule::Byte: stored = std::clamp(value, 0, 255); return true;
    case StoreRule::NonNegative: stored = std::max(value, 0); return true;
    case StoreRule::UpToThree: stored = std::clamp(value, 0, 3); return true;
    case StoreRule::UpToFullTurn: stored = std::clamp(value, 0, kRotationAny); return true;
    case StoreRule::Positive: stored = value; return value > 0;
    default: stored = value; return true;
  }
}

int32_t Store(EngineContext& ctx, const ParameterDescriptor& parameter, int32_t value) {
  switch (parameter.rule) {
    case StoreRule::TemplateLevel: return SetTemplateLevel(ctx, value);
    case StoreRule::MatchLevel: return SetMatchLevel(ctx, value);
    case StoreRule::PairBudget: return SetPairBudget(ctx, value);
    case StoreRule::Mode: return EngineSetMode(ctx, value);
    default: break;
  }
  int32_t stored = 0;
  if (!StoredValue(parameter.rule, value, stored)) return kEngineBadValue;
  WriteField(ctx, parameter, stored);
  return kEngineOk;
}

int32_t TypeOf(int32_t id) {
  if (IsText(id)) return kTypeText;
  if (IsFixedNumber(id)) return kTypeFixedNumber;
  const ParameterDescriptor* parameter = FindParameter(id);
  if (parameter == nullptr) return kEngineBadValue;
  return parameter->rule == StoreRule::Flag ? kTypeFlag : kTypeInteger;
}

int32_t TextLength(int32_t id) { return static_cast<int32_t>(Text(id).size()); }

}  // namespace

int32_t EngineParameterType(int32_t queriedId, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  return TypeOf(queriedId);
}

int32_t EngineReadParameter(int32_t id, int32_t* value, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  if (value == nullptr) return kEngineNullArgument;
  if (id == kVersionId || id == kElevenId) {
    *value = id == kVersionId ? kVersionNumber : kElevenNumber;
    return kEngineOk;
  }
  const ParameterDescriptor* parameter = FindParameter(id);
  if (parameter == nullptr) return kEngineUnknownParameter;
  *value = ReadField(*context.get(), *parameter);
  return kEngineOk;
}

int32_t EngineReadText(int32_t id, std::span<char> out, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  if (!IsText(id)) return kEngineUnknownParameter;
  const std::string_view text = Text(id);
  if (out.size() < text.size() + 1) return kEngineBadValue;
  std::memcpy(out.data(), text.data(), text.size());
  out[text.size()] = '\0';
  return kEngineOk;
}

int32_t EngineGetParameter(int32_t id, void* value, EngineContext* ctx) {
  if (id == kTypeQueryId) {
    if (value == nullptr) {
      return ResolvedContext(ctx) ? kEngineNullArgument : kEngineNoContext;
    }
    const auto queried = static_cast<int32_t>(reinterpret_cast<intptr_t>(value));
    return EngineParameterType(queried, ctx);
  }
  if (IsText(id)) {
    if (value != nullptr) return EngineReadText(id, {static_cast<char*>(value), kEngineTextCapacity}, ctx);
    return ResolvedContext(ctx) ? TextLength(id) : kEngineNoContext;
  }
  return EngineReadParameter(id, static_cast<int32_t*>(value), ctx);
}

int32_t EngineSetParameter(int32_t id, int32_t value, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  if (context.get()->busy != 0) return kEngineBusy;
  if (IsReadOnly(id)) return kEngineReadOnlyParameter;
  const ParameterDescriptor* parameter = FindParameter(id);
  if (parameter == nullptr) return kEngineUnknownParameter;
  return Store(*context.get(), *parameter, value);
}

}  // namespace sarn::engine
