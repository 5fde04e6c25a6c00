// The record interface's comparison and extraction entry points.
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "Allocation.h"
#include "Generalize.h"
#include "GlobalContext.h"
#include "Guarded.h"
#include "MatchFlow.h"
#include "MinutiaRecordChecks.h"
#include "RecordSettings.h"
#include "Saturating.h"
#include "engine/EngineDriver.h"
#include "engine/EngineRecords.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTrace.h"
#include "engine/RowImage.h"

namespace sarn::engine {
namespace {

constexpr int32_t kDegreesInTurn = 360;
constexpr int32_t kLowestResolution = 10;     // units of 5 dpi
constexpr int32_t kHighestResolution = 1000;
constexpr int32_t kResolutionScale = 100;     // side × 100 / resolution is the 500-dpi side
constexpr int32_t kSmallestWorkingSide = 16;
constexpr int32_t kLargestWorkingSide = 2048;

// Reads a checked record into a side.
void ReadRecordSide(MatchSide& side, const EngineMinutiaRecord& record, const int32_t* singular) {
  EngineFromMinutiaRecord(&record, singular, side.features.get());
  LoadSide(side, *side.features);
}

void ReportLongRequest(EngineVerifyRequest& request, const EngineMatchResult& record) {
  request.rotationDegrees =
      (kEngineFullTurn - record.rotation) % kEngineFullTurn * kDegreesInTurn / kEngineFullTurn;
  request.shiftX = record.shiftX;
  request.shiftY = record.shiftY;
  int32_t pairs = 0;
  for (int32_t i = 0; i < record.pairCount && pairs < kRequestMostPairs; ++i) {
    if (record.referenceIndex[i] > 255 || record.searchIndex[i] > 255) continue;
    request.firstIndex[pairs] = static_cast<uint8_t>(record.referenceIndex[i]);
    request.secondIndex[pairs] = static_cast<uint8_t>(record.searchIndex[i]);
    ++pairs;
  }
  request.pairCount = static_cast<uint8_t>(pairs);
}

int32_t CheckRequest(const EngineVerifyRequest& request, const int32_t* singular1, const int32_t* singular2) {
  const bool newProbe = request.probeFlag == kNewProbe;
  if (request.second == nullptr || (newProbe && request.first == nullptr)) return kEngineNullArgument;
  if (newProbe) {
    const int32_t first = CheckMinutiaRecord(*request.first, singular1);
    if (first != kEngineOk) return first;
  }
  return CheckMinutiaRecord(*request.second, singular2);
}

int32_t VerifyRecords(EngineContext& ctx, EngineVerifyRequest& request, const int32_t* singular1,
                      const int32_t* singular2) {
  MatchData* data = EnsureMatchData(ctx);
  if (data == nullptr) return kEngineOutOfMemory;
  const ScoreScale scale = ApplySecurityLevel(ctx);
  EngineSetParameter(200, scale.Inward(request.threshold), &ctx);
  if (request.probeFlag == kNewProbe) {
    ReadRecordSide(data->sides[0], *request.first, singular1);
    EngineBuildReferencePairs(*data, data->sides[0], SettingsOf(ctx));
    ctx.rotationLimit = Saturate(int64_t{request.rotationLimitDegrees} * kEngineFullTurn / kDegreesInTurn);
    SetRotationMask(*data, ctx.rotationLimit);
  }
  ReadRecordSide(data->sides[1], *request.second, singular2);
  EngineMatchResult record{};
  const bool longForm = request.size == kVerifyRequestLongSize;
  const int32_t score = CompareWithProbe(*data, ctx, ctx.verifyThreshold, record, longForm);
  if (longForm) ReportLongRequest(request, record);
  return scale.Outward(score);
}

int64_t WorkingSide(int32_t side, int32_t resolution) { return int64_t{side} * kResolutionScale / resolution; }

bool SideFits(int64_t side) { return side >= kSmallestWorkingSide && side <= kLargestWorkingSide; }

int32_t ExtractRows(EngineContext& ctx, int32_t width, int32_t height, uint8_t* const* rows, int32_t workWidth,
                    int32_t workHeight, EngineMinutiaRecord& out, int32_t* singular) {
  std::optional<RowImage> work = EngineCreateRows(workWidth, workHeight);
  if (!work || !AllocationAllowed()) return kEngineOutOfMemory;
  auto features = std::make_unique<EngineFeatures>();
  for (int32_t i = 0; i < workHeight; ++i) {
    const uint8_t* source = rows[int64_t{height} * i / workHeight];
    for (int32_t j = 0; j < workWidth; ++j) work->at(j, i) = source[int64_t{width} * j / workWidth];
  }
  const int32_t extracted = EngineExtract(*work, *features, ctx);
  if (extracted < 0) return extracted;
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* processed = work->row(static_cast<int32_t>(int64_t{workHeight} * i / height));
    for (int32_t j = 0; j < width; ++j) rows[i][j] = processed[int64_t{workWidth} * j / width];
  }
  EngineToMinutiaRecord(features.get(), &out, singular);
  return extracted;
}

int32_t CheckGeneralizeArguments(EngineMinutiaRecord* const records[3], int32_t* const singulars[3],
                                 const EngineMinutiaRecord* out) {
  if (records == nullptr || out == nullptr || !RecordArraysPresent(*out)) return kEngineNullArgument;
  for (int32_t i = 0; i < 3; ++i) {
    if (records[i] == nullptr) return kEngineNullArgument;
  }
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t checked = CheckMinutiaRecord(*records[i], singulars != nullptr ? singulars[i] : nullptr);
    if (checked != kEngineOk) return checked;
  }
  return kEngineOk;
}

int32_t GeneralizeRecords(EngineContext& ctx, EngineMinutiaRecord* const records[3], int32_t* const singulars[3],
                          int32_t threshold, EngineMinutiaRecord& out, int32_t* outSingular) {
  MatchData* data = EnsureMatchData(ctx);
  if (data == nullptr) return kEngineOutOfMemory;
  EngineSetParameter(201, kLineTurn, &ctx);
  const ScoreScale scale = ApplySecurityLevel(ctx);
  EngineSetParameter(300, scale.Inward(threshold), &ctx);
  std::array<std::unique_ptr<EngineFeatures>, 3> read;
  for (int32_t i = 0; i < 3; ++i) {
    if (!AllocationAllowed()) return kEngineOutOfMemory;
    read[i] = std::make_unique<EngineFeatures>();
    EngineFromMinutiaRecord(records[i], singulars != nullptr ? singulars[i] : nullptr, read[i].get());
  }
  if (!AllocationAllowed()) return kEngineOutOfMemory;
  auto result = std::make_unique<EngineFeatures>();
  const int32_t reference = EngineMergeTemplates(*data, {read[0].get(), read[1].get(), read[2].get()}, *result,
                                                 ctx.generalizeThreshold, kLineTurn, SettingsOf(ctx));
  if (reference < 0) return reference;
  result->singular = read[reference]->singular;
  result->header = read[reference]->header;
  result->orientation = read[reference]->orientation;
  EngineToMinutiaRecord(result.get(), &out, outSingular);
  return reference;
}

}  // namespace

int32_t EngineGeneralizeRecords(EngineMinutiaRecord* const records[3], int32_t* const singulars[3], int32_t count,
                                int32_t threshold, EngineMinutiaRecord* out, int32_t* outSingular) {
  if (count != 3) return kEngineNoMatch;
  ResolvedContext context(nullptr, ResolvedContext::Fallback::Records);
  if (!context) return kEngineNoContext;
  EngineContext& ctx = *context.get();
  if (ctx.busy != 0) return kEngineBusy;
  const int32_t checked = CheckGeneralizeArguments(records, singulars, out);
  if (checked != kEngineOk) return checked;
  return Guarded("EngineGeneralizeRecords",
                 [&] { return GeneralizeRecords(ctx, records, singulars, threshold, *out, outSingular); });
}

int32_t EngineVerifyRecords(EngineVerifyRequest* request, const int32_t* singular1, const int32_t* singular2) {
  if (request == nullptr) return kEngineNullArgument;
  if (request->size != kVerifyRequestShortSize && request->size != kVerifyRequestLongSize) return kEngineNoMatch;
  ResolvedContext context(request->context, ResolvedContext::Fallback::Records);
  if (!context) return kEngineNoContext;
  EngineContext& ctx = *context.get();
  if (ctx.busy != 0) return kEngineBusy;
  const int32_t checked = CheckRequest(*request, singular1, singular2);
  if (checked != kEngineOk) return checked;
  return Guarded("EngineVerifyRecords", [&] { return VerifyRecords(ctx, *request, singular1, singular2); });
}

int32_t EngineExtractToRecord(int32_t width, int32_t height, uint8_t* const* rows, int32_t resolution,
                              EngineMinutiaRecord* out, int32_t* singular) {
  ResolvedContext context(nullptr, ResolvedContext::Fallback::Records);
  if (!context) return kEngineNoContext;
  if (resolution < kLowestResolution || resolution > kHighestResolution) return kEngineBadResolution;
  const int64_t workWidth = WorkingSide(width, resolution);
  const int64_t workHeight = WorkingSide(height, resolution);
  if (!SideFits(workWidth) || !SideFits(workHeight)) return kEngineBadWorkingSize;
  if (rows == nullptr || out == nullptr || !RecordArraysPresent(*out)) return kEngineNullArgument;
  if (std::any_of(rows, rows + height, [](const uint8_t* row) { return row == nullptr; })) {
    return kEngineNullArgument;
  }
  return Guarded("EngineExtractToRecord", [&] {
    return ExtractRows(*context.get(), width, height, rows, static_cast<int32_t>(workWidth),
                       static_cast<int32_t>(workHeight), *out, singular);
  });
}

}  // namespace sarn::engine
