// Generalisation of three templates: the six directed comparisons, the merge and the packed result.
#include <array>
#include <exception>
#include <memory>
#include <string>

#include "Allocation.h"
#include "GlobalContext.h"
#include "Guarded.h"
#include "Generalize.h"
#include "MatchFlow.h"
#include "engine/EngineGeneralize.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTrace.h"

namespace sarn::engine {
namespace {

constexpr int32_t kTemplateCount = 3;
// The directed comparisons (A, B), numbered 0..5.
constexpr std::array<std::array<int32_t, 2>, 6> kComparisons = {{{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}}};
// The working records (P, Q, R) for each reference.
constexpr std::array<std::array<int32_t, 3>, 3> kWorking = {{{0, 1, 3}, {2, 3, 1}, {4, 5, 0}}};

std::unique_ptr<EngineFeatures> NewFeatures() {
  if (!AllocationAllowed()) throw std::bad_alloc();
  return std::make_unique<EngineFeatures>();
}

struct DirectedRecord {
  std::unique_ptr<EngineFeatures> movedB;
  Correspondences pairs;
  Correspondences conflicts;
};

// One directed comparison: B moved into A's frame and the minutia pairs.
int32_t CompareForMerge(MatchData& data, const EngineFeatures& a, const EngineFeatures& b, int32_t threshold,
                        const MatchSettings& settings, DirectedRecord& record) {
  LoadSide(data.sides[0], a);
  EngineBuildReferencePairs(data, data.sides[0], settings);
  LoadSide(data.sides[2], b);
  EngineBuildSearchPairs(data, data.sides[2], data.sides[0], settings);
  EngineMatchResult result{};
  const int32_t score = MatchFeatures(data, data.sides[0], data.sides[2], threshold, &result, true, settings);
  record.movedB = NewFeatures();
  EngineCopyFeatures(record.movedB.get(), &b);
  const MinutiaList& moved = data.sides[2].features->minutiae;
  for (int32_t i = 0; i < moved.Count(); ++i) {
    record.movedB->minutiae.x[i] = moved.x[i];
    record.movedB->minutiae.y[i] = moved.y[i];
    record.movedB->minutiae.direction[i] = moved.direction[i];
  }
  for (int32_t i = 0; i < result.pairCount; ++i) record.pairs.push_back({result.referenceIndex[i], result.searchIndex[i]});
  return score;
}

int32_t ChooseReference(const std::array<DirectedRecord, 6>& records) {
  int32_t best = 0;
  std::size_t bestCount = 0;
  for (int32_t k = 0; k < kTemplateCount; ++k) {
    const std::size_t count = records[2 * k].pairs.size() + records[2 * k + 1].pairs.size();
    if (count > bestCount) {
      bestCount = count;
      best = k;
    }
  }
  return best;
}

}  // namespace

int32_t EngineMergeTemplates(MatchData& data, const std::array<const EngineFeatures*, 3>& templates,
                             EngineFeatures& result, int32_t threshold, int32_t rotationLimit,
                             const MatchSettings& settings) {
  std::array<DirectedRecord, 6> records;
  for (std::size_t i = 0; i < kComparisons.size(); ++i) {
    SetRotationMask(data, rotationLimit);
    const int32_t score = CompareForMerge(data, *templates[kComparisons[i][0]], *templates[kComparisons[i][1]],
                                          threshold, settings, records[i]);
    if (score < threshold) return kEngineNoMatch;
  }
  for (const auto [x, y] : {std::array<int32_t, 2>{0, 2}, {1, 4}, {3, 5}}) {
    EngineMergeCorrespondences(records[x].pairs, records[y].pairs, records[x].conflicts, records[y].conflicts);
  }
  const int32_t reference = ChooseReference(records);
  DirectedRecord& p = records[kWorking[reference][0]];
  DirectedRecord& q = records[kWorking[reference][1]];
  DirectedRecord& r = records[kWorking[reference][2]];
  MergeLists lists{p.pairs, q.pairs, r.pairs, p.conflicts, q.conflicts, r.conflicts};
  EngineSpreadConflicts(lists);
  const EngineFeatures& ref = *templates[reference];
  const MergeLabels labels = EngineLabelConflicts(lists, ref.minutiae.Count(), p.movedB->minutiae.Count(),
                                                  q.movedB->minutiae.Count());
  result.minutiae.Clear();
  EngineAssembleMerged(ref, *p.movedB, *q.movedB, reference, lists, labels, result);
  return reference;
}

namespace {

int32_t Generalize(EngineContext& ctx, std::span<const std::span<const uint8_t>> templates, std::span<uint8_t> out,
                   int32_t* outSize) {
  MatchData* data = EnsureMatchData(ctx);
  if (data == nullptr) return kEngineOutOfMemory;
  std::array<std::unique_ptr<EngineFeatures>, 3> read;
  for (int32_t i = 0; i < kTemplateCount; ++i) {
    read[i] = NewFeatures();
    if (EngineUnpackTemplate(templates[i], read[i].get()) < 0) return kEngineBadValue;
  }
  std::unique_ptr<EngineFeatures> result = NewFeatures();
  const int32_t reference = EngineMergeTemplates(*data, {read[0].get(), read[1].get(), read[2].get()}, *result,
                                                 ctx.generalizeThreshold, ctx.rotationLimit, SettingsOf(ctx));
  if (reference < 0) return reference;
  const EngineFeatures& ref = *read[reference];
  result->singular = ref.singular;
  result->header = ref.header;
  result->orientation = ref.orientation;
  *outSize = EnginePackTemplate(*result, out, ctx);
  return reference;
}

}  // namespace

int32_t EngineGeneralize(std::span<const std::span<const uint8_t>> templates, std::span<uint8_t> out,
                         int32_t* outSize, EngineContext* ctx) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  EngineContext& c = *context.get();
  if (c.busy != 0) return kEngineBusy;
  if (templates.size() != kTemplateCount) return kEngineBadValue;
  for (const auto& t : templates) {
    if (t.data() == nullptr) return kEngineNullArgument;
  }
  if (out.data() == nullptr || outSize == nullptr) return kEngineNullArgument;
  if (out.size() < static_cast<std::size_t>(kEngineTemplateMaxBytes)) return kEngineBadValue;
  return Guarded("EngineGeneralize", [&] { return Generalize(c, templates, out, outSize); });
}

int32_t EngineGeneralize(int32_t count, const uint8_t* const templates[3], EngineTemplate* out, int32_t* outSize,
                         EngineContext* ctx) {
  if (count != kTemplateCount) {
    ResolvedContext context(ctx);
    if (!context) return kEngineNoContext;
    return context.get()->busy != 0 ? kEngineBusy : kEngineBadValue;
  }
  std::array<std::span<const uint8_t>, 3> spans{};
  if (templates != nullptr) {
    for (int32_t i = 0; i < kTemplateCount; ++i) spans[i] = TemplateBytes(templates[i]);
  }
  std::span<uint8_t> outBytes(out != nullptr ? out->bytes : nullptr, out != nullptr ? kEngineTemplateMaxBytes : 0);
  return EngineGeneralize(std::span<const std::span<const uint8_t>>(spans), outBytes, outSize, ctx);
}

}  // namespace sarn::engine
