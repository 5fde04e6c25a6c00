// The analysis filter pair of the transform: as stored in a transform table (the right half of each filter,
// centre first, each tap a sign and a scaled magnitude) and as full tap lists.
#pragma once

#include <vector>

#include "ScaledNumber.h"

namespace sarn::wsq {

struct StoredTap {
  bool negative = false;
  ScaledNumber magnitude;
  double Value() const { return negative ? -magnitude.Value() : magnitude.Value(); }
  bool operator==(const StoredTap&) const = default;
};

struct TransformTable {
  unsigned lowLength = 0;
  unsigned highLength = 0;
  std::vector<StoredTap> lowHalf;   // taps from the centre outwards
  std::vector<StoredTap> highHalf;
};

struct FilterBank {
  std::vector<double> lowpass;   // full taps, odd length centred on the middle tap, even on the middle pair
  std::vector<double> highpass;
};

// Number of taps a table stores for a filter of `length` taps.
unsigned StoredTapCount(unsigned length);

// The standard 9/7 pair, rounded to the precision a transform table stores.
TransformTable StandardTransformTable();

// Expands the stored halves: odd filters are symmetric; even lowpass filters are symmetric and even highpass
// filters antisymmetric.
FilterBank ExpandFilters(const TransformTable& table);

// Rounds full tap lists into a transform table (used for the standard pair and for tests of other pairs).
TransformTable MakeTransformTable(const std::vector<double>& lowpass, const std::vector<double>& highpass);

}  // namespace sarn::wsq
