// The kit's way from detected minutiae to a matcher list: reliability filter, compact angle, record angle byte,
// theta, then the matcher's pruning. Kept here until the processing library offers it.
#pragma once

#include <memory>
#include <vector>

#include "nbis/nbis.h"

namespace sarn::calibrate {

struct KitMinutia {
  int x = 0;
  int y = 0;
  int type = 0;     // 1 ending, 2 bifurcation
  int angle = 0;    // 2-degree units, 0..179
  int quality = 0;  // percent
};

// Rounds half away from zero.
int RoundHalfAway(double value);

// The minutiae the kit keeps from a detector list (quality above 24), in list order.
std::vector<KitMinutia> KeepReliable(const MINUTIAE& minutiae);

// Record angle byte of a compact angle, and the matcher's theta (0..359) of a record angle byte.
int AngleByte(int compactAngle);
int ThetaOfByte(int angleByte);

struct FreeList {
  void operator()(xyt_struct* list) const;
};
using XytList = std::unique_ptr<xyt_struct, FreeList>;

// The pruned matcher list of a template's minutiae; empty for 9 or fewer minutiae.
XytList ToMatcherList(const std::vector<KitMinutia>& minutiae);

}  // namespace sarn::calibrate
