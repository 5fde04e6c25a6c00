// The linked groups of the final evaluation: confirmed candidates joined through shared pair entries.
#include <algorithm>
#include <functional>
#include <vector>

#include "MatchData.h"

namespace sarn::engine {
namespace {

constexpr std::size_t kMostGroupMembers = 255;
constexpr std::size_t kSmallGroup = 4;

class LinkedGrouping {
 public:
  LinkedGrouping(MatchData& data, std::size_t referenceEntries, std::size_t searchEntries)
      : data_(data), referenceEntries_(referenceEntries), searchEntries_(searchEntries) {}

  // Each untaken candidate in list order seeds a group; passes over the rest of the list in list order take in
  // every candidate sharing a reference or search entry with a member, until a pass takes none or the group is
  // full. A pass is followed through a queue of the list positions of the members' entries, in position order,
  // which visits exactly the candidates a scan would take.
  int64_t LinkedGroups(const std::vector<int32_t>& list) {
    const auto n = static_cast<int32_t>(list.size());
    IndexByEntry(list, true, refStart_, refPositions_, referenceEntries_);
    IndexByEntry(list, false, searchStart_, searchPositions_, searchEntries_);
    std::fill(data_.referenceMark.begin(), data_.referenceMark.end(), -1);
    std::fill(data_.searchMark.begin(), data_.searchMark.end(), -1);
    data_.taken.assign(list.size(), 0);
    queued_.assign(list.size(), -1);
    int64_t total = 0;
    std::vector<int32_t> members;
    members.reserve(kMostGroupMembers);
    int32_t pass = 0;
    for (int32_t p = 0; p < n; ++p) {
      if (data_.taken[p] != 0) continue;
      members.clear();
      markedReferences_.clear();
      markedSearches_.clear();
      TakeMember(list, p, p, members);
      for (bool joined = true; joined && members.size() < kMostGroupMembers; ++pass) {
        joined = false;
        queue_.clear();
        for (const int32_t e : markedReferences_) Enqueue(refStart_, refPositions_, e, p, pass);
        for (const int32_t e : markedSearches_) Enqueue(searchStart_, searchPositions_, e, p, pass);
        while (!queue_.empty() && members.size() < kMostGroupMembers) {
          std::pop_heap(queue_.begin(), queue_.end(), std::greater<>());
          const int32_t q = queue_.back();
          queue_.pop_back();
          if (data_.taken[q] != 0) continue;
          const std::size_t before = markedReferences_.size();
          const std::size_t beforeSearch = markedSearches_.size();
          TakeMember(list, q, p, members);
          joined = true;
          if (markedReferences_.size() > before) Enqueue(refStart_, refPositions_, markedReferences_.back(), q, pass);
          if (markedSearches_.size() > beforeSearch) {
            Enqueue(searchStart_, searchPositions_, markedSearches_.back(), q, pass);
          }
        }
      }
      total += GroupScore(members);
    }
    return total;
  }

  // The list positions of each entry, in list order.
  void IndexByEntry(const std::vector<int32_t>& list, bool reference, std::vector<int32_t>& start,
                    std::vector<int32_t>& positions, std::size_t entries) {
    start.assign(entries + 1, 0);
    for (const int32_t i : list) ++start[Entry(i, reference) + 1];
    for (std::size_t e = 1; e <= entries; ++e) start[e] += start[e - 1];
    positions.resize(list.size());
    std::vector<int32_t>& fill = scratchFill_;
    fill.assign(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < list.size(); ++k) positions[fill[Entry(list[k], reference)]++] = static_cast<int32_t>(k);
  }

  int32_t Entry(int32_t candidate, bool reference) const {
    return reference ? data_.candidates[candidate].reference : data_.candidates[candidate].search;
  }

  // Queues the untaken positions after `after` of one entry, once per pass.
  void Enqueue(const std::vector<int32_t>& start, const std::vector<int32_t>& positions, int32_t entry,
               int32_t after, int32_t pass) {
    for (int32_t k = start[entry]; k < start[entry + 1]; ++k) {
      const int32_t position = positions[k];
      if (position <= after || data_.taken[position] != 0 || queued_[position] == pass) continue;
      queued_[position] = pass;
      queue_.push_back(position);
      std::push_heap(queue_.begin(), queue_.end(), std::greater<>());
    }
  }

  void TakeMember(const std::vector<int32_t>& list, int32_t at, int32_t group, std::vector<int32_t>& members) {
    data_.taken[at] = 1;
    const Candidate& c = data_.candidates[list[at]];
    if (data_.referenceMark[c.reference] != group) {
      data_.referenceMark[c.reference] = group;
      markedReferences_.push_back(c.reference);
    }
    if (data_.searchMark[c.search] != group) {
      data_.searchMark[c.search] = group;
      markedSearches_.push_back(c.search);
    }
    members.push_back(list[at]);
  }

  int64_t GroupScore(const std::vector<int32_t>& members) const {
    if (members.size() < kSmallGroup) {
      int32_t best = 0;
      for (const int32_t m : members) best = std::max(best, data_.candidates[m].score);
      return best;
    }
    const bool byReference = Distinct(members, true) <= Distinct(members, false);
    auto key = [&](int32_t m) {
      return byReference ? data_.candidates[m].reference : data_.candidates[m].search;
    };
    std::vector<uint8_t> used(members.size(), 0);
    int64_t total = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (used[i] != 0) continue;
      int32_t best = data_.candidates[members[i]].score;
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        if (used[j] == 0 && key(members[j]) == key(members[i])) {
          used[j] = 1;
          best = std::max(best, data_.candidates[members[j]].score);
        }
      }
      total += best;
    }
    return total;
  }

  std::size_t Distinct(const std::vector<int32_t>& members, bool reference) const {
    std::vector<int32_t> keys;
    keys.reserve(members.size());
    for (const int32_t m : members) {
      keys.push_back(reference ? data_.candidates[m].reference : data_.candidates[m].search);
    }
    std::sort(keys.begin(), keys.end());
    return static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
  }


 private:
  MatchData& data_;
  std::size_t referenceEntries_;
  std::size_t searchEntries_;
  std::vector<int32_t> refStart_, refPositions_, searchStart_, searchPositions_, scratchFill_;
  std::vector<int32_t> queued_, queue_, markedReferences_, markedSearches_;
};

}  // namespace

int64_t EngineLinkedGroups(MatchData& data, const std::vector<int32_t>& list, std::size_t referenceEntries,
                           std::size_t searchEntries) {
  return LinkedGrouping(data, referenceEntries, searchEntries).LinkedGroups(list);
}

}  // namespace sarn::engine
