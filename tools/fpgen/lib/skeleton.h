// One-pixel-wide ridge skeletons and the minutiae on them.
#pragma once

#include <cstdint>
#include <vector>

#include "fpgen/truth.h"

namespace fpgen {

// A binary picture, 1 = set, row by row.
struct BinaryImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<std::size_t>(y) * width + x] != 0;
  }
  void set(int x, int y, bool value) { bits[static_cast<std::size_t>(y) * width + x] = value ? 1 : 0; }
};

// Zhang-Suen thinning.
BinaryImage Thin(const BinaryImage& ridges);

// The crossing number of a skeleton pixel: 1 at an ending, 2 along a ridge, 3 at a bifurcation.
int CrossingNumber(const BinaryImage& skeleton, int x, int y);

// Removes branches shorter than `length` that end at a junction, and short free segments.
void PruneSpurs(BinaryImage& skeleton, int length);

struct SkeletonMinutia {
  double x = 0;
  double y = 0;
  MinutiaType type = MinutiaType::Ending;
  double dx = 0;  // unit direction in the image frame (y down), along the gap between the Y's branches
  double dy = 0;
};

// Endings and bifurcations of a pruned skeleton, with directions traced `traceLength` pixels along the ridges;
// points closer than `mergeDistance` to another of the same type are kept once, an ending and a bifurcation that
// close are both dropped.
std::vector<SkeletonMinutia> FindMinutiae(const BinaryImage& skeleton, int traceLength, double mergeDistance);

}  // namespace fpgen
