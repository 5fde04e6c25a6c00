#include "MatchData.h"

#include <algorithm>
#include <new>

#include "Allocation.h"
#include "Saturating.h"
#include "engine/EngineTrace.h"

namespace sarn::engine {
namespace {

constexpr std::size_t kFirstBucketCapacity = 40;
constexpr std::size_t kFirstCollectedCapacity = 2500;
constexpr std::size_t kFirstLengthCounts = 400;
constexpr std::size_t kFirstCandidateCapacity = 1500;
constexpr std::size_t kFirstRetainedCapacity = 800;
constexpr std::size_t kPairSeenWords = std::size_t{kEngineMaxMinutiae} * kEngineMaxMinutiae / 64;

void PrepareSide(MatchSide& side) {
  side.features.reset(new EngineFeatures());
  side.entries.reserve(kMostPairEntries);
  for (auto& bucket : side.buckets) bucket.reserve(kFirstBucketCapacity);
  side.coreDistance.assign(kEngineMaxMinutiae, 0);
}

void Prepare(MatchData& data) {
  for (MatchSide& side : data.sides) {
    if (!AllocationAllowed()) throw std::bad_alloc();
    PrepareSide(side);
  }
  data.collected.reserve(kFirstCollectedCapacity);
  data.order.reserve(kFirstCollectedCapacity);
  data.lengthCounts.assign(kFirstLengthCounts, 0);
  data.candidates.reserve(kFirstCandidateCapacity);
  data.retained.reserve(kFirstRetainedCapacity);
  data.shiftX.assign(kShiftBins, 0);
  data.shiftY.assign(kShiftBins, 0);
  data.scratch.assign(kShiftBins, 0);
  data.referenceMark.assign(kMostPairEntries, -1);
  data.searchMark.assign(kMostPairEntries, -1);
  data.pairSeen.assign(kPairSeenWords, 0);
}

}  // namespace

void MatchDataDeleter::operator()(MatchData* data) const noexcept { FreeMatchData(data); }

void MatchSide::ClearPairs() {
  entries.clear();
  for (auto& bucket : buckets) bucket.clear();
  longestPlusOne = 0;
  core = -1;
  coreInUse = false;
}

MatchData* CreateMatchData() {
  if (!AllocationAllowed()) return nullptr;
  auto* data = new (std::nothrow) MatchData();
  if (data == nullptr) return nullptr;
  try {
    Prepare(*data);
  } catch (const std::bad_alloc&) {
    delete data;
    return nullptr;
  }
  EngineTrace("done  CreateMatchData");
  return data;
}

void FreeMatchData(MatchData* data) { delete data; }

MatchData* EnsureMatchData(EngineContext& ctx) {
  if (!ctx.matchData) ctx.matchData.reset(CreateMatchData());
  return ctx.matchData.get();
}

MatchSettings SettingsOf(const EngineContext& ctx) {
  return {ctx.pairLengthTolerance, ctx.angleTolerance,     ctx.pairBudgetFirst,      ctx.pairBudgetSecond,
          ctx.shortestPair,        ctx.longestPair,        ctx.coreWeightCeiling,    ctx.coreWeightDivisor,
          ctx.coreSlack,           ctx.qualityWeightCeiling, ctx.qualityWeightDivisor, ctx.pairCountKnee,
          ctx.scaleAboveKnee,      ctx.weighByHeaders,     ctx.weighByQuality,       ctx.compareOrientation,
          ctx.weighByCoreDistance, ctx.linkedGroups,       ctx.scoreSlope,           ctx.scoreOffset};
}

void SetRotationMask(MatchData& data, int32_t rotationLimit) {
  const int32_t n = std::clamp(rotationLimit, 0, kLineTurn);
  for (int32_t i = 0; i < kEngineFullTurn; ++i) {
    data.rotationAllowed[i] = (i < n || i >= kEngineFullTurn - n) ? 1 : 0;
  }
}

void LoadSide(MatchSide& side, const EngineFeatures& features) {
  EngineCopyFeatures(side.features.get(), &features);
  MinutiaList& minutiae = side.features->minutiae;
  for (int32_t i = 0; i < minutiae.Count(); ++i) minutiae.direction[i] = Wrapped(minutiae.direction[i], 240);
  side.ClearPairs();
}

}  // namespace sarn::engine
