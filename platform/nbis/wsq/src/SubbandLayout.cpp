#include "SubbandLayout.h"

namespace sarn::wsq {

std::array<Split, 4> Quarters(const Split& split) {
  const Rect& r = split.region;
  // The lowpass half takes the extra sample of an odd length, wherever it is placed.
  const int leftWidth = split.swapColumns ? r.width / 2 : (r.width + 1) / 2;
  const int topHeight = split.swapRows ? r.height / 2 : (r.height + 1) / 2;
  const int rightWidth = r.width - leftWidth;
  const int bottomHeight = r.height - topHeight;
  // The right (bottom) half is the one whose further splits are swapped, whichever band it holds.
  return {Split{Rect{r.x, r.y, leftWidth, topHeight}, false, false},
          Split{Rect{r.x + leftWidth, r.y, rightWidth, topHeight}, true, false},
          Split{Rect{r.x, r.y + topHeight, leftWidth, bottomHeight}, false, true},
          Split{Rect{r.x + leftWidth, r.y + topHeight, rightWidth, bottomHeight}, true, true}};
}

namespace {

// Splits a region twice: 16 subbands, quarter by quarter, each quarter in raster order.
std::array<Split, 16> SplitTwice(const Split& region, std::vector<Split>& splits) {
  std::array<Split, 16> bands;
  splits.push_back(region);
  const auto quarters = Quarters(region);
  for (int q = 0; q < 4; ++q) {
    splits.push_back(quarters[q]);
    const auto parts = Quarters(quarters[q]);
    for (int p = 0; p < 4; ++p) bands[q * 4 + p] = parts[p];
  }
  return bands;
}

}  // namespace

SubbandLayout BuildLayout(int width, int height) {
  SubbandLayout layout;
  auto& splits = layout.splits;
  auto& bands = layout.subbands;
  const Split image{Rect{0, 0, width, height}, false, false};
  splits.push_back(image);
  const auto quadrants = Quarters(image);
  const auto lowQuadrant = Quarters(quadrants[0]);
  splits.push_back(quadrants[0]);

  const auto lowest = SplitTwice(lowQuadrant[0], splits);
  splits.push_back(lowest[0]);
  const auto finest = Quarters(lowest[0]);
  for (int i = 0; i < 4; ++i) bands[i] = finest[i].region;
  for (int i = 1; i < 16; ++i) bands[3 + i] = lowest[i].region;

  const auto horizontal = SplitTwice(lowQuadrant[1], splits);
  const auto vertical = SplitTwice(lowQuadrant[2], splits);
  for (int i = 0; i < 16; ++i) {
    bands[19 + i] = horizontal[i].region;
    bands[35 + i] = vertical[i].region;
  }
  bands[51] = lowQuadrant[3].region;

  for (int q = 1; q < 4; ++q) {
    splits.push_back(quadrants[q]);
    const auto parts = Quarters(quadrants[q]);
    for (int p = 0; p < 4; ++p) bands[52 + (q - 1) * 4 + p] = parts[p].region;
  }
  return layout;
}

}  // namespace sarn::wsq
