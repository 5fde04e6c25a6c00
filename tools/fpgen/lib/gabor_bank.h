// The bank of even Gabor kernels that ridge growth filters with: one per quantised ridge orientation and period.
#pragma once

#include <cstdint>
#include <vector>

#include "tuning.h"

namespace fpgen::gabor {

inline constexpr int kRadius = tuning::kGaborRadiusPixels;
inline constexpr int kSide = 2 * kRadius + 1;
inline constexpr int kRowStride = (kSide + 3) / 4 * 4;  // kernel rows padded to whole vectors of four
static_assert(kSide <= kRowStride);

// The kernel for a ridge orientation (radians, [0, pi)) and period (pixels, clamped to the bank's range).
std::uint16_t KernelIndex(double orientationRadians, double periodPixels);

// One filtering pass: `padded` holds a width x height input with a zero border of kRadius on every side and
// kRowStride - kSide spare columns on the right (row length `paddedWidth`); pixel (x, y) is filtered with kernel
// indices[y * width + x] where `active` is set, and 0 elsewhere.
void FilterOnce(const std::vector<float>& padded, int paddedWidth, const std::vector<std::uint16_t>& indices,
                const std::vector<std::uint8_t>& active, int width, int height, std::vector<float>& out);

}  // namespace fpgen::gabor
