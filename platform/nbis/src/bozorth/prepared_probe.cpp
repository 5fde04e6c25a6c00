#include "bozorth/prepared_probe.h"

#include <algorithm>

namespace sarn::nbis::bozorth {

PreparedProbe::PreparedProbe(const XytColumns& columns, Reading reading)
    : pointCount_(static_cast<int>(columns.x.size())), reading_(reading) {
  points_ = ReadPoints(columns, reading);
  BuildPairTable(points_, /*directed=*/true, entries_);
  auto cellOf = [](const PairEntry& e) { return BinOf(e.beta1) * kLengthBands + BandOf(e.length); };
  std::stable_sort(entries_.begin(), entries_.end(), [&](const PairEntry& a, const PairEntry& b) {
    int ca = cellOf(a), cb = cellOf(b);
    return ca != cb ? ca < cb : a.length < b.length;
  });
  constexpr int kCells = kAngleBins * kLengthBands;
  size_t at = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    while (at < entries_.size() && cellOf(entries_[at]) < cell) ++at;
    cellStart_[cell] = static_cast<int>(at);
  }
  cellStart_[kCells] = static_cast<int>(entries_.size());
}

}  // namespace sarn::nbis::bozorth
