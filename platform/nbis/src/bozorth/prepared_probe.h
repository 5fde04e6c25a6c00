// A probe list prepared once for many comparisons: its directed pair table, indexed by the first minutia's angle
// to the joining line and, within that, by length bands, so that a query reads one contiguous run per angle bin. Also each point's local code.
// Immutable after construction, so threads may share it.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "bozorth/local_code.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

class PreparedProbe {
 public:
  static constexpr int kAngleBins = 24;
  static constexpr int kDegreesPerBin = 360 / kAngleBins;

  PreparedProbe() = default;
  PreparedProbe(const XytColumns& columns, Reading reading);

  int PointCount() const { return pointCount_; }
  std::span<const MatcherPoint> Points() const { return points_; }
  // Number of pairs in the probe's table (each unordered pair once).
  int PairCount() const { return static_cast<int>(entries_.size() / 2); }
  Reading ReadingUsed() const { return reading_; }
  // Each point's local code, in the points' order.
  std::span<const LocalCode> Codes() const { return codes_; }

  static constexpr int kLengthBandWidth = 64;  // sixteenths of a pixel
  static constexpr int kLengthBands = 2000 / kLengthBandWidth + 2;

  static int BinOf(int degrees) { return degrees / kDegreesPerBin; }
  static int BandOf(int length) { return length < 0 ? 0 : std::min(length / kLengthBandWidth, kLengthBands - 1); }

  // Entries whose beta1 falls in the bin and whose length lies in the bands firstBand..lastBand.
  std::span<const PairEntry> Run(int beta1Bin, int firstBand, int lastBand) const {
    int from = cellStart_[beta1Bin * kLengthBands + firstBand], to = cellStart_[beta1Bin * kLengthBands + lastBand + 1];
    return std::span<const PairEntry>(entries_).subspan(from, to - from);
  }

 private:
  int pointCount_ = 0;
  std::vector<MatcherPoint> points_;
  std::vector<LocalCode> codes_;
  Reading reading_ = Reading::YDown;
  std::vector<PairEntry> entries_;
  std::array<int, kAngleBins * kLengthBands + 1> cellStart_{};
};

}  // namespace sarn::nbis::bozorth
