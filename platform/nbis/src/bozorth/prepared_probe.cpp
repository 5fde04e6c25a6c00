#include "bozorth/prepared_probe.h"

#include <algorithm>

namespace sarn::nbis::bozorth {

PreparedProbe::PreparedProbe(const XytColumns& columns, Reading reading)
    : pointCount_(static_cast<int>(columns.x.size())), reading_(reading) {
  std::vector<MatcherPoint> points = ReadPoints(columns, reading);
  BuildPairTable(points, /*directed=*/true, entries_);
  auto binOf = [](const PairEntry& e) { return e.beta1 / kDegreesPerBin; };
  std::stable_sort(entries_.begin(), entries_.end(), [&](const PairEntry& a, const PairEntry& b) {
    int ba = binOf(a), bb = binOf(b);
    return ba != bb ? ba < bb : a.length < b.length;
  });
  size_t at = 0;
  for (int bin = 0; bin <= kAngleBins; ++bin) {
    while (at < entries_.size() && binOf(entries_[at]) < bin) ++at;
    binStart_[bin] = static_cast<int>(at);
  }
  binStart_[kAngleBins] = static_cast<int>(entries_.size());
}

}  // namespace sarn::nbis::bozorth
