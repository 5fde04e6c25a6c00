// The codec's per-sample loops, each in a plain form and an AVX2 form chosen once at run time. Both forms do the
// same element-wise products and sums in the same order, so they give the same bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sarn::wsq {

// out[k] = sum over t of taps[t] * sources[t][k], the terms added in tap order to a sum that starts at 0.
using WeightedSumsFn = void (*)(const double* const* sources, const double* taps, int tapCount, double* out,
                                int count);

// Pixel of each coefficient: floor(c * scale + shift + 0.5) clamped to 0..255.
using ToPixelsFn = void (*)(const double* coefficients, std::size_t count, double scale, double shift,
                            std::uint8_t* out);

// Indices of `count` coefficients for bin width q and zero-bin width z; false when one is beyond `maxMagnitude`
// (its index is then written clamped to maxMagnitude + 1).
using QuantiseFn = bool (*)(const double* coefficients, int count, double q, double z, std::int32_t maxMagnitude,
                            std::int32_t* out);

// Coefficient of each pixel: (p - mean) / scale.
using NormaliseFn = void (*)(const std::uint8_t* pixels, std::size_t count, double mean, double scale, double* out);

struct Kernels {
  WeightedSumsFn weightedSums;
  ToPixelsFn toPixels;
  QuantiseFn quantise;
  NormaliseFn normalise;
};

// The plain forms, the AVX2 forms, and the ones this processor runs.
const Kernels& PlainKernels();
const Kernels& Avx2Kernels();
const Kernels& ChosenKernels();
bool HasAvx2();

}  // namespace sarn::wsq
