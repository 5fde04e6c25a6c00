// Verification and the identification series.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "GlobalContext.h"
#include "Guarded.h"
#include "MatchFlow.h"
#include "engine/EngineMatch.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTrace.h"

namespace sarn::engine {

int32_t ReadSide(MatchSide& side, std::span<const uint8_t> tpl) {
  if (EngineUnpackTemplate(tpl, side.features.get()) < 0) return kEngineBadValue;
  LoadSide(side, *side.features);
  return kEngineOk;
}

bool ResultSizeAccepted(const EngineMatchResult* result) {
  return result == nullptr || result->size == kMatchResultShortSize || result->size == kMatchResultLongSize;
}

void WriteResult(EngineMatchResult* out, const EngineMatchResult& record, int32_t score) {
  if (out == nullptr) return;
  out->score = score;
  out->rotation = record.rotation;
  out->shiftX = record.shiftX;
  out->shiftY = record.shiftY;
  if (out->size != kMatchResultLongSize) return;
  out->pairCount = record.pairCount;
  std::memcpy(out->referenceIndex, record.referenceIndex, sizeof(int16_t) * record.pairCount);
  std::memcpy(out->searchIndex, record.searchIndex, sizeof(int16_t) * record.pairCount);
}

std::span<const uint8_t> TemplateBytes(const uint8_t* tpl) {
  return {tpl, tpl != nullptr ? static_cast<std::size_t>(kEngineTemplateMaxBytes) : 0};
}

int32_t CompareWithProbe(MatchData& data, const EngineContext& ctx, int32_t threshold, EngineMatchResult& record,
                         bool withPairs) {
  const MatchSettings settings = SettingsOf(ctx);
  MatchSide& probe = data.sides[0];
  MatchSide& other = data.sides[1];
  MatchSide& moved = data.sides[2];
  LoadSide(moved, *other.features);
  EngineBuildSearchPairs(data, moved, probe, settings);
  EngineTrace("before MatchFeatures");
  const int32_t first = MatchFeatures(data, probe, moved, threshold, &record, withPairs, settings);
  EngineTrace("after MatchFeatures");
  if (first < ctx.twoWayBandLow || first > ctx.twoWayBandHigh) return first;
  EngineTrace("here2 ");
  EngineBuildReferencePairs(data, other, settings);
  LoadSide(moved, *probe.features);
  EngineBuildSearchPairs(data, moved, other, settings);
  const int32_t second = MatchFeatures(data, other, moved, threshold, nullptr, false, settings);
  EngineTrace("here3 ");
  return static_cast<int32_t>((int64_t{first} + second) / 2);
}

namespace {

int32_t Decision(int32_t score, const EngineContext& ctx) {
  return score > ctx.verifyThreshold ? kEngineOk : kEngineNoMatch;
}

// Compares side 1 with the probe of side 0 and writes the caller's record.
int32_t CompareAndReport(MatchData& data, const EngineContext& ctx, EngineMatchResult* result) {
  SetRotationMask(data, ctx.rotationLimit);
  EngineMatchResult record{};
  const bool withPairs = result != nullptr && result->size == kMatchResultLongSize;
  const int32_t score = CompareWithProbe(data, ctx, ctx.verifyThreshold, record, withPairs);
  WriteResult(result, record, score);
  EngineTrace("done!");
  return Decision(score, ctx);
}

int32_t Verify(EngineContext& ctx, std::span<const uint8_t> tpl1, std::span<const uint8_t> tpl2,
               EngineMatchResult* result) {
  MatchData* data = EnsureMatchData(ctx);
  if (data == nullptr) return kEngineOutOfMemory;
  EngineTrace("here ");
  if (ReadSide(data->sides[0], tpl1) != kEngineOk) return kEngineBadValue;
  EngineTrace("here1 ");
  if (ReadSide(data->sides[1], tpl2) != kEngineOk) return kEngineBadValue;
  EngineTrace("here20");
  EngineBuildReferencePairs(*data, data->sides[0], SettingsOf(ctx));
  EngineTrace("here21");
  return CompareAndReport(*data, ctx, result);
}

}  // namespace

int32_t EngineVerify(std::span<const uint8_t> tpl1, std::span<const uint8_t> tpl2, EngineMatchResult* result,
                     EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  EngineContext& c = *context.get();
  if (c.busy != 0) return kEngineBusy;
  if (tpl1.data() == nullptr || tpl2.data() == nullptr) return kEngineNullArgument;
  if (!ResultSizeAccepted(result)) return kEngineBadValue;
  return Guarded("EngineVerify", [&] { return Verify(c, tpl1, tpl2, result); });
}

int32_t EngineVerify(const uint8_t* tpl1, const uint8_t* tpl2, EngineMatchResult* result, EngineContext* ctx) {
  return EngineVerify(TemplateBytes(tpl1), TemplateBytes(tpl2), result, ctx);
}

int32_t EngineIdentifyStart(std::span<const uint8_t> probe, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  EngineContext& c = *context.get();
  if (c.busy != 0) return kEngineBusy;
  if (probe.data() == nullptr) return kEngineNullArgument;
  return Guarded("EngineIdentifyStart", [&] {
    MatchData* data = EnsureMatchData(c);
    if (data == nullptr) return kEngineOutOfMemory;
    if (ReadSide(data->sides[0], probe) != kEngineOk) return kEngineBadValue;
    EngineBuildReferencePairs(*data, data->sides[0], SettingsOf(c));
    SetRotationMask(*data, c.rotationLimit);
    c.busy = 1;
    return kEngineOk;
  });
}

int32_t EngineIdentifyStart(const uint8_t* probe, EngineContext* ctx) {
  return EngineIdentifyStart(TemplateBytes(probe), ctx);
}

int32_t EngineIdentifyNext(std::span<const uint8_t> gallery, EngineMatchResult* result, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  EngineContext& c = *context.get();
  if (c.busy == 0) return kEngineBusy;
  if (gallery.data() == nullptr) return kEngineNullArgument;
  if (!ResultSizeAccepted(result)) return kEngineBadValue;
  return Guarded("EngineIdentifyNext", [&] {
    MatchData* data = c.matchData.get();
    if (data == nullptr) return kEngineOutOfMemory;
    if (ReadSide(data->sides[1], gallery) != kEngineOk) return kEngineBadValue;
    return CompareAndReport(*data, c, result);
  });
}

int32_t EngineIdentifyNext(const uint8_t* gallery, EngineMatchResult* result, EngineContext* ctx) {
  return EngineIdentifyNext(TemplateBytes(gallery), result, ctx);
}

int32_t EngineIdentifyEnd(EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  if (context.get()->busy == 0) return kEngineBusy;
  context.get()->busy = 0;
  return kEngineOk;
}

}  // namespace sarn::engine
