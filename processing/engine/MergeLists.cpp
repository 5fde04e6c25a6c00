// The correspondence lists of a generalisation: merging both directions, spreading and grouping conflicts.
#include <algorithm>

#include "engine/EngineGeneralize.h"

namespace sarn::engine {
namespace {

IndexPair Reversed(IndexPair p) { return {p.second, p.first}; }

bool Shares(IndexPair a, IndexPair b) { return a.first == b.first || a.second == b.second; }

// Splits contested entries off a list: an entry moves, after the later entries that share an index with it,
// only when such a later entry exists; then every entry sharing an index with a moved one moves too.
void SplitConflicts(Correspondences& list, Correspondences& conflicts) {
  std::vector<uint8_t> moved(list.size(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (moved[i] != 0) continue;
    bool contested = false;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (moved[j] == 0 && Shares(list[i], list[j])) {
        moved[j] = 1;
        conflicts.push_back(list[j]);
        contested = true;
      }
    }
    if (contested) {
      moved[i] = 1;
      conflicts.push_back(list[i]);
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (moved[k] != 0) continue;
      const bool touches = std::any_of(conflicts.begin(), conflicts.end(),
                                       [&](IndexPair c) { return Shares(c, list[k]); });
      if (touches) {
        moved[k] = 1;
        conflicts.push_back(list[k]);
        changed = true;
      }
    }
  }
  Correspondences kept;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (moved[k] == 0) kept.push_back(list[k]);
  }
  list = std::move(kept);
}

Correspondences AllReversed(const Correspondences& list) {
  Correspondences out;
  out.reserve(list.size());
  for (IndexPair p : list) out.push_back(Reversed(p));
  return out;
}

// Moves every correspondence of `list` whose index on `side` (first or second) equals `index`.
bool MoveMatching(Correspondences& list, Correspondences& conflicts, bool firstSide, int32_t index) {
  bool moved = false;
  for (std::size_t k = 0; k < list.size();) {
    if ((firstSide ? list[k].first : list[k].second) == index) {
      conflicts.push_back(list[k]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      moved = true;
    } else {
      ++k;
    }
  }
  return moved;
}

// For each conflict of `source` (walked as it grows), moves the correspondences of `target` that share the
// conflict's index on `sourceFirst` in the target's position `targetFirst`.
bool Spread(const Correspondences& sourceConflicts, bool sourceFirst, Correspondences& target,
            Correspondences& targetConflicts, bool targetFirst) {
  bool moved = false;
  for (std::size_t i = 0; i < sourceConflicts.size(); ++i) {
    const IndexPair c = sourceConflicts[i];
    moved |= MoveMatching(target, targetConflicts, targetFirst, sourceFirst ? c.first : c.second);
  }
  return moved;
}

}  // namespace

void EngineMergeCorrespondences(Correspondences& x, Correspondences& y, Correspondences& xConflicts,
                                Correspondences& yConflicts) {
  std::erase_if(x, [&](IndexPair p) { return std::find(y.begin(), y.end(), Reversed(p)) != y.end(); });
  for (IndexPair p : x) y.push_back(Reversed(p));
  yConflicts.clear();
  SplitConflicts(y, yConflicts);
  x = AllReversed(y);
  xConflicts = AllReversed(yConflicts);
}

void EngineSpreadConflicts(MergeLists& l) {
  // P: (reference, X); Q: (reference, Y); R: (X, Y).
  for (bool moved = true; moved;) {
    moved = false;
    moved |= Spread(l.pConflicts, true, l.q, l.qConflicts, true);
    moved |= Spread(l.pConflicts, false, l.r, l.rConflicts, true);
    moved |= Spread(l.qConflicts, true, l.p, l.pConflicts, true);
    moved |= Spread(l.qConflicts, false, l.r, l.rConflicts, false);
    moved |= Spread(l.rConflicts, true, l.p, l.pConflicts, false);
    moved |= Spread(l.rConflicts, false, l.q, l.qConflicts, false);
  }
}

MergeLabels EngineLabelConflicts(MergeLists& l, int32_t referenceCount, int32_t xCount, int32_t yCount) {
  MergeLabels labels;
  labels.reference.assign(static_cast<std::size_t>(std::max(referenceCount, 0)), -1);
  labels.x.assign(static_cast<std::size_t>(std::max(xCount, 0)), -1);
  labels.y.assign(static_cast<std::size_t>(std::max(yCount, 0)), -1);
  struct Linked {
    Correspondences* list;
    std::vector<int32_t>* firstLabels;
    std::vector<int32_t>* secondLabels;
  };
  const Linked lists[] = {{&l.pConflicts, &labels.reference, &labels.x},
                          {&l.qConflicts, &labels.reference, &labels.y},
                          {&l.rConflicts, &labels.x, &labels.y}};
  auto label = [](std::vector<int32_t>& of, int32_t index) -> int32_t* {
    return index >= 0 && static_cast<std::size_t>(index) < of.size() ? &of[index] : nullptr;
  };
  for (;;) {
    const Linked* seedList = nullptr;
    for (const Linked& linked : lists) {
      if (!linked.list->empty()) {
        seedList = &linked;
        break;
      }
    }
    if (seedList == nullptr) break;
    const int32_t current = labels.count++;
    const IndexPair seed = seedList->list->front();
    seedList->list->erase(seedList->list->begin());
    if (int32_t* a = label(*seedList->firstLabels, seed.first)) *a = current;
    if (int32_t* b = label(*seedList->secondLabels, seed.second)) *b = current;
    for (bool removed = true; removed;) {
      removed = false;
      for (const Linked& linked : lists) {
        Correspondences& list = *linked.list;
        for (std::size_t k = 0; k < list.size();) {
          int32_t* a = label(*linked.firstLabels, list[k].first);
          int32_t* b = label(*linked.secondLabels, list[k].second);
          const bool firstHas = a != nullptr && *a == current;
          const bool secondHas = b != nullptr && *b == current;
          if (!firstHas && !secondHas) {
            ++k;
            continue;
          }
          if (a != nullptr) *a = current;
          if (b != nullptr) *b = current;
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
          removed = true;
        }
      }
    }
  }
  return labels;
}

}  // namespace sarn::engine
