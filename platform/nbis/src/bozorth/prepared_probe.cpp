#include "bozorth/prepared_probe.h"

#include <algorithm>

namespace sarn::nbis::bozorth {

PreparedProbe::PreparedProbe(const XytColumns& columns, Reading reading)
    : pointCount_(static_cast<int>(columns.x.size())), reading_(reading) {
  points_ = ReadPoints(columns, reading);
  BuildPairTable(points_, /*directed=*/true, entries_);
  BuildLocalCodes(points_.size(), entries_, /*directed=*/true, codes_);
  auto cellOf = [](const PairEntry& e) { return BinOf(e.beta1) * kLengthBands + BandOf(e.length); };
  // Counting sort by cell (stable), then each cell by length.
  constexpr int kCells = kAngleBins * kLengthBands;
  cellStart_.fill(0);
  for (const PairEntry& e : entries_) ++cellStart_[cellOf(e) + 1];
  for (int cell = 0; cell < kCells; ++cell) cellStart_[cell + 1] += cellStart_[cell];
  std::vector<PairEntry> sorted(entries_.size());
  std::array<int, kCells + 1> next = cellStart_;
  for (const PairEntry& e : entries_) sorted[next[cellOf(e)]++] = e;
  for (int cell = 0; cell < kCells; ++cell)
    std::stable_sort(sorted.begin() + cellStart_[cell], sorted.begin() + cellStart_[cell + 1],
                     [](const PairEntry& x, const PairEntry& y) { return x.length < y.length; });
  entries_ = std::move(sorted);
}

}  // namespace sarn::nbis::bozorth
