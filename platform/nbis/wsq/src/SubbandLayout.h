// Where the 64 subbands of the decomposition lie in the transformed image, and the sequence of two-dimensional
// splits that produces them. Every split filters its region's rows, then its columns; a region that came out of
// a highpass band in a direction is split with its halves swapped in that direction, so the layout keeps
// frequencies in order.
#pragma once

#include <array>
#include <vector>

#include "Constants.h"

namespace sarn::wsq {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Split {
  Rect region;
  bool swapColumns = false;  // highpass half on the left
  bool swapRows = false;     // highpass half on top
};

struct SubbandLayout {
  std::vector<Split> splits;  // parents before children
  std::array<Rect, kSubbandCount> subbands;
};

SubbandLayout BuildLayout(int width, int height);

// The four quarters of a split in raster order (top left, top right, bottom left, bottom right).
std::array<Split, 4> Quarters(const Split& split);

}  // namespace sarn::wsq
