// Line kernels for smoothing along the ridges: for every OrientationCode an 11-pixel line through the pixel
// centre, as a centre weight and taps (dy, dx) used together with their mirrors (-dy, -dx). Every kernel's
// weights (centre plus twice the taps) add up to 112211 = 11 x 10201.
#pragma once

#include <array>
#include <cstdint>

#include "ExactDivision.h"

namespace sarn::engine {

inline constexpr int kOrientationCodes = 120;
inline constexpr int kMaxKernelTaps = 18;
inline constexpr int kKernelWeightSum = 112211;
inline constexpr int kKernelUnitWeight = 10201;
inline constexpr int kKernelReach = 6;  // no tap lies further than this in either axis

// A kernel sum over bytes (at most 255 x kKernelWeightSum) divided by kKernelWeightSum as a multiply and a
// shift, the form vector code can take.
inline constexpr ExactDivider kOverKernelWeightSum{kKernelWeightSum, 255 * kKernelWeightSum};

struct OrientedTap {
  int dy = 0;
  int dx = 0;
  int weight = 0;
};

struct OrientedKernel {
  int centre = 0;
  int tapCount = 0;
  std::array<OrientedTap, kMaxKernelTaps> taps{};
};

using OrientedKernels = std::array<OrientedKernel, kOrientationCodes>;

// The table the passes use: rows 0, 1 and 30 as measured by hand, the rest of 0..30 from the area rule, and
// 31..119 by the line's symmetries. Built once, on first use.
const OrientedKernels& OrientedKernelTable();

// The kernel the area rule gives for `code` alone (for the table's own checks).
OrientedKernel KernelFromAreaRule(int code);

}  // namespace sarn::engine
