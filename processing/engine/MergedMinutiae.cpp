// The minutiae of a merged template: contested groups from the template that holds most of them, then the
// averages of corresponding minutiae.
#include <algorithm>
#include <array>

#include "engine/EngineGeneralize.h"
#include "engine/EngineGeometry.h"

namespace sarn::engine {
namespace {

constexpr int32_t kHalfTurn = kEngineFullTurn / 2;

struct Source {
  const EngineFeatures* features;
  int32_t index;
};

// The average of two or three minutiae: positions by truncating division, the circular mean of the
// directions, the mean of the known qualities (none when none is known).
EngineMinutia Average(std::span<const Source> sources) {
  int64_t x = 0, y = 0, quality = 0;
  int32_t known = 0;
  std::array<int32_t, 3> directions{};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const MinutiaList& m = sources[i].features->minutiae;
    const int32_t k = sources[i].index;
    x += m.x[k];
    y += m.y[k];
    directions[i] = m.direction[k];
    if (m.quality[k] != kEngineNoQuality) {
      quality += m.quality[k];
      ++known;
    }
  }
  const auto n = static_cast<int64_t>(sources.size());
  return {static_cast<int32_t>(x / n), static_cast<int32_t>(y / n),
          EngineCircularMean(std::span<const int32_t>(directions.data(), sources.size())), 0,
          known > 0 ? static_cast<int32_t>(quality / known) : kEngineNoQuality};
}

void Write(EngineFeatures& result, std::initializer_list<Source> sources) {
  result.minutiae.Append(Average(std::span<const Source>(sources.begin(), sources.size())));
}

void RemoveFirst(Correspondences& list, bool firstSide, int32_t index) {
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](IndexPair p) { return (firstSide ? p.first : p.second) == index; });
  if (at != list.end()) list.erase(at);
}

void WriteLabelled(const std::array<const EngineFeatures*, 3>& templates,
                   const std::array<const std::vector<int32_t>*, 3>& labels, int32_t count, EngineFeatures& result) {
  for (int32_t label = 0; label < count; ++label) {
    std::size_t best = 0;
    std::array<std::ptrdiff_t, 3> held{};
    for (std::size_t t = 0; t < 3; ++t) {
      held[t] = std::count(labels[t]->begin(), labels[t]->end(), label);
      if (held[t] > held[best]) best = t;
    }
    const MinutiaList& m = templates[best]->minutiae;
    for (std::size_t i = 0; i < labels[best]->size(); ++i) {
      if ((*labels[best])[i] == label) result.minutiae.Append(m.Get(static_cast<int32_t>(i)));
    }
  }
}

}  // namespace

int32_t EngineCircularMean(std::span<const int32_t> directions) {
  if (directions.empty()) return 0;
  const auto [low, high] = std::minmax_element(directions.begin(), directions.end());
  const auto n = static_cast<int32_t>(directions.size());
  int32_t sum = 0;
  if (*high - *low < kHalfTurn) {
    for (int32_t d : directions) sum += d;
    return sum / n;
  }
  for (int32_t d : directions) sum += d >= kHalfTurn ? d - kEngineFullTurn : d;
  const int32_t mean = sum / n;
  return mean < 0 ? mean + kEngineFullTurn : mean;
}

void EngineAssembleMerged(const EngineFeatures& reference, const EngineFeatures& x, const EngineFeatures& y,
                          int32_t referenceIndex, MergeLists& lists, const MergeLabels& labels,
                          EngineFeatures& result) {
  if (referenceIndex == 1) {
    WriteLabelled({&x, &reference, &y}, {&labels.x, &labels.reference, &labels.y}, labels.count, result);
  } else if (referenceIndex == 2) {
    WriteLabelled({&x, &y, &reference}, {&labels.x, &labels.y, &labels.reference}, labels.count, result);
  } else {
    WriteLabelled({&reference, &x, &y}, {&labels.reference, &labels.x, &labels.y}, labels.count, result);
  }
  for (const IndexPair p : lists.p) {
    const auto partner = std::find_if(lists.q.begin(), lists.q.end(), [&](IndexPair q) { return q.first == p.first; });
    if (partner != lists.q.end()) {
      Write(result, {{&reference, p.first}, {&x, p.second}, {&y, partner->second}});
      lists.q.erase(partner);
    } else {
      Write(result, {{&reference, p.first}, {&x, p.second}});
    }
    RemoveFirst(lists.r, true, p.second);
  }
  for (const IndexPair q : lists.q) {
    Write(result, {{&reference, q.first}, {&y, q.second}});
    RemoveFirst(lists.r, false, q.second);
  }
  for (const IndexPair r : lists.r) Write(result, {{&x, r.first}, {&y, r.second}});
}

}  // namespace sarn::engine
