// A probe list prepared once for many comparisons: its directed pair table, indexed by the first minutia's angle
// to the joining line and, within that, by length. Immutable after construction, so threads may share it.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

class PreparedProbe {
 public:
  static constexpr int kAngleBins = 24;
  static constexpr int kDegreesPerBin = 360 / kAngleBins;

  PreparedProbe() = default;
  PreparedProbe(const XytColumns& columns, Reading reading);

  int PointCount() const { return pointCount_; }
  // Number of pairs in the probe's table (each unordered pair once).
  int PairCount() const { return static_cast<int>(entries_.size() / 2); }
  Reading ReadingUsed() const { return reading_; }

  // Entries whose beta1 falls in the bin, ordered by length.
  std::span<const PairEntry> Bin(int bin) const {
    return std::span<const PairEntry>(entries_).subspan(binStart_[bin], binStart_[bin + 1] - binStart_[bin]);
  }

 private:
  int pointCount_ = 0;
  Reading reading_ = Reading::YDown;
  std::vector<PairEntry> entries_;
  std::array<int, kAngleBins + 1> binStart_{};
};

}  // namespace sarn::nbis::bozorth
