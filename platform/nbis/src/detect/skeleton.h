// One-pixel-wide ridge skeleton of a binarised image, and walking along it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "detect/grey_view.h"

namespace sarn::nbis::detect {

struct Pixel {
  int x = 0;
  int y = 0;
  bool operator==(const Pixel&) const = default;
};

// The eight neighbours in cycle order, starting above and going clockwise.
inline constexpr std::array<Pixel, 8> kNeighbours{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// 1 on the skeleton of the ridge pixels (value ridgeValue) of binary, else 0; the image border stays 0.
Grid<uint8_t> Thin(const Grid<uint8_t>& binary, uint8_t ridgeValue);

// Skeleton neighbours of p as a bit mask over kNeighbours.
int NeighbourMask(const Grid<uint8_t>& skeleton, Pixel p);
// The same for a pixel off the border of a grid of 0s and 1s, from its address and the grid's row stride.
inline int InteriorNeighbourMask(const uint8_t* p, ptrdiff_t stride) {
  return p[-stride] | p[1 - stride] << 1 | p[1] << 2 | p[1 + stride] << 3 | p[stride] << 4 | p[stride - 1] << 5 |
         p[-1] << 6 | p[-1 - stride] << 7;
}

// Number of skeleton pixels among the neighbours.
inline constexpr std::array<uint8_t, 256> kNeighbourCounts = [] {
  std::array<uint8_t, 256> counts{};
  for (int mask = 0; mask < 256; ++mask)
    for (int i = 0; i < 8; ++i) counts[mask] += (mask >> i) & 1;
  return counts;
}();
inline int NeighbourCount(int mask) { return kNeighbourCounts[mask]; }

// Number of runs of skeleton pixels around the neighbour cycle.
inline constexpr std::array<uint8_t, 256> kRunCounts = [] {
  std::array<uint8_t, 256> runs{};
  for (int mask = 0; mask < 255; ++mask)
    for (int i = 0; i < 8; ++i)
      if (!(mask & (1 << i)) && (mask & (1 << ((i + 1) % 8)))) ++runs[mask];
  return runs;  // all eight set: no run starts
}();
inline int RunCount(int mask) { return kRunCounts[mask]; }
// One pixel per run of neighbours around p (a 4-neighbour where the run has one).
std::vector<Pixel> BranchStarts(const Grid<uint8_t>& skeleton, Pixel p);

// Where a walk along the skeleton stopped.
struct Walk {
  Pixel end;          // last pixel reached
  int steps = 0;      // pixels walked
  bool hitStop = false;  // ended on a pixel the stop grid marks
};

// Walks from start through first along a skeleton of 0s and 1s (as Thin gives), stopping on a pixel with stop
// set (other than start) or where the skeleton ends; gives where the walk stands after at most each of two
// numbers of pixels.
std::array<Walk, 2> WalkSkeleton(const Grid<uint8_t>& skeleton, const Grid<int>& stop, Pixel start, Pixel first,
                                 std::array<int, 2> maxSteps);

}  // namespace sarn::nbis::detect
