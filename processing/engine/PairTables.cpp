// The pair tables of the two sides of a comparison.
#include <algorithm>

#include "MatchData.h"
#include "Saturating.h"

namespace sarn::engine {
namespace {

constexpr int32_t kMostReferencePairs = kMostPairEntries / 2;
constexpr int32_t kMostLengthCounts = kEngineLongestDistance + 2;

EnginePoint PointOf(const MinutiaList& m, int32_t i) { return {m.x[i], m.y[i]}; }

int32_t PairLength(const MinutiaList& m, int32_t i, int32_t k) {
  return EngineDistance(Saturate(int64_t{m.x[k]} - m.x[i]), Saturate(int64_t{m.y[k]} - m.y[i]));
}

PairEntry MakeEntry(const MinutiaList& m, int32_t length, int32_t i, int32_t k) {
  const int32_t line = EngineLineAngle(PointOf(m, i), PointOf(m, k));
  return {length,
          line % kLineTurn,
          Wrapped(int64_t{line} - m.direction[i], kEngineFullTurn),
          Wrapped(int64_t{(line + kLineTurn) % kEngineFullTurn} - m.direction[k], kEngineFullTurn),
          i,
          k};
}

PairEntry Reversed(const PairEntry& e) {
  return {e.length, e.orientation, e.relative2, e.relative1, e.second, e.first};
}

void Insert(MatchSide& side, const PairEntry& entry) {
  side.buckets[entry.relative1].push_back(static_cast<int32_t>(side.entries.size()));
  side.entries.push_back(entry);
}

// The only singular point of type 1, or -1.
int32_t OnlyCore(const SingularPointList& points) {
  int32_t core = -1;
  for (int32_t i = 0; i < points.Count(); ++i) {
    if (points.type[i] != kSingularCore) continue;
    if (core >= 0) return -1;
    core = i;
  }
  return core;
}

void FindCore(MatchSide& side) {
  const EngineFeatures& f = *side.features;
  side.core = OnlyCore(f.singular);
  side.coreInUse = side.core >= 0;
  if (!side.coreInUse) return;
  const int32_t cx = f.singular.x[side.core];
  const int32_t cy = f.singular.y[side.core];
  for (int32_t i = 0; i < f.minutiae.Count(); ++i) {
    side.coreDistance[i] =
        EngineDistance(Saturate(int64_t{f.minutiae.x[i]} - cx), Saturate(int64_t{f.minutiae.y[i]} - cy));
  }
}

void StoreCentre(MatchSide& side) {
  const MinutiaList& m = side.features->minutiae;
  if (m.Count() == 0) {
    side.centre = {0, 0};
    return;
  }
  const auto [minX, maxX] = std::minmax_element(m.x, m.x + m.Count());
  const auto [minY, maxY] = std::minmax_element(m.y, m.y + m.Count());
  side.centre = {Saturate((int64_t{*minX} + *maxX) / 2), Saturate((int64_t{*minY} + *maxY) / 2)};
}

// Orders the collected pairs by length, shortest first, the later-collected first among equal lengths.
void OrderByLength(MatchData& data, int32_t lengthLimit) {
  const auto counts = static_cast<std::size_t>(std::clamp(lengthLimit, 1, kMostLengthCounts)) + 1;
  if (data.lengthCounts.size() < counts) data.lengthCounts.resize(counts);
  std::fill(data.lengthCounts.begin(), data.lengthCounts.begin() + counts, 0);
  for (const CollectedPair& p : data.collected) ++data.lengthCounts[p.length + 1];
  for (std::size_t i = 1; i < counts; ++i) data.lengthCounts[i] += data.lengthCounts[i - 1];
  // lengthCounts[l + 1] now ends the run of length l; filling each run from its end reverses the collection order.
  data.order.resize(data.collected.size());
  for (std::size_t i = 0; i < data.collected.size(); ++i) {
    data.order[--data.lengthCounts[data.collected[i].length + 1]] = static_cast<int32_t>(i);
  }
}

}  // namespace

void EngineBuildReferencePairs(MatchData& data, MatchSide& side, const MatchSettings& settings) {
  side.ClearPairs();
  const MinutiaList& m = side.features->minutiae;
  data.collected.clear();
  for (int32_t i = 0; i < m.Count(); ++i) {
    for (int32_t k = i + 1; k < m.Count(); ++k) {
      const int32_t length = PairLength(m, i, k);
      if (length >= settings.shortest && length < settings.longest) data.collected.push_back({length, i, k});
    }
  }
  const int32_t keep = std::clamp(settings.budgetFirst / 2, 0, kMostReferencePairs);
  const auto found = static_cast<int32_t>(data.collected.size());
  int32_t longest = -1;
  auto use = [&](const CollectedPair& p) {
    const PairEntry entry = MakeEntry(m, p.length, p.first, p.second);
    Insert(side, entry);
    Insert(side, Reversed(entry));
    longest = std::max(longest, p.length);
  };
  if (found < keep) {
    for (const CollectedPair& p : data.collected) use(p);
  } else {
    OrderByLength(data, settings.longest);
    for (int32_t i = 0; i < keep; ++i) use(data.collected[data.order[i]]);
  }
  side.longestPlusOne = longest + 1;
  if (settings.weighByCoreDistance != 0) FindCore(side);
}

void EngineBuildSearchPairs(MatchData&, MatchSide& side, const MatchSide& reference, const MatchSettings& settings) {
  side.ClearPairs();
  const MinutiaList& m = side.features->minutiae;
  const int32_t budget = std::clamp(settings.budgetSecond, 0, kMostPairEntries);
  const int32_t limit = reference.longestPlusOne;
  for (int32_t i = 0; i < m.Count() && static_cast<int32_t>(side.entries.size()) < budget; ++i) {
    for (int32_t k = i + 1; k < m.Count(); ++k) {
      const int32_t length = PairLength(m, i, k);
      if (length <= settings.shortest || length >= limit) continue;
      Insert(side, MakeEntry(m, length, i, k));
      if (static_cast<int32_t>(side.entries.size()) >= budget) break;
    }
  }
  if (settings.weighByCoreDistance != 0 && reference.coreInUse) FindCore(side);
  StoreCentre(side);
}

}  // namespace sarn::engine
