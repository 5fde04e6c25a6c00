#include "Kernels.h"

#include <cmath>


namespace sarn::wsq {
namespace {

// Outputs a group at a time: the group's sums stay in registers over all taps, and the fixed group length lets
// the compiler turn the lane loop into vector instructions.
constexpr int kLanes = 8;

#define WSQ_KERNEL inline __attribute__((always_inline))

WSQ_KERNEL void WeightedSumsBody(const double* const* sources, const double* taps, int tapCount, double* out,
                                 int count) {
  int k = 0;
  for (; k + kLanes <= count; k += kLanes) {
    double sums[kLanes] = {};
    for (int t = 0; t < tapCount; ++t) {
      const double tap = taps[t];
      const double* source = sources[t] + k;
      for (int lane = 0; lane < kLanes; ++lane) sums[lane] += tap * source[lane];
    }
    for (int lane = 0; lane < kLanes; ++lane) out[k + lane] = sums[lane];
  }
  for (; k < count; ++k) {
    double sum = 0.0;
    for (int t = 0; t < tapCount; ++t) sum += taps[t] * sources[t][k];
    out[k] = sum;
  }
}

WSQ_KERNEL void ToPixelsBody(const double* coefficients, std::size_t count, double scale, double shift,
                             std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    double value = std::floor(coefficients[i] * scale + shift + 0.5);
    value = value > 0.0 ? value : 0.0;  // also maps NaN to 0
    value = value < 255.0 ? value : 255.0;
    out[i] = static_cast<std::uint8_t>(static_cast<int>(value));
  }
}

WSQ_KERNEL bool QuantiseBody(const double* coefficients, int count, double q, double z, std::int32_t maxMagnitude,
                             std::int32_t* out) {
  const double limit = maxMagnitude;
  const double half = z / 2.0;
  int outside = 0;
  for (int i = 0; i < count; ++i) {
    const double a = coefficients[i];
    // QuantisedValue without branches, for the vector form.
    const double above = std::floor((a - half) / q) + 1.0;
    const double below = std::ceil((a + half) / q) - 1.0;
    double value = a > half ? above : (a < -half ? below : 0.0);
    outside |= static_cast<int>(value > limit) | static_cast<int>(value < -limit);
    value = value < limit + 1.0 ? value : limit + 1.0;
    value = value > -limit - 1.0 ? value : -limit - 1.0;
    out[i] = static_cast<std::int32_t>(value);
  }
  return outside == 0;
}

WSQ_KERNEL void NormaliseBody(const std::uint8_t* pixels, std::size_t count, double mean, double scale,
                              double* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = (static_cast<double>(pixels[i]) - mean) / scale;
}

void WeightedSumsPlain(const double* const* sources, const double* taps, int tapCount, double* out, int count) {
  WeightedSumsBody(sources, taps, tapCount, out, count);
}

void ToPixelsPlain(const double* coefficients, std::size_t count, double scale, double shift, std::uint8_t* out) {
  ToPixelsBody(coefficients, count, scale, shift, out);
}

void NormalisePlain(const std::uint8_t* pixels, std::size_t count, double mean, double scale, double* out) {
  NormaliseBody(pixels, count, mean, scale, out);
}

__attribute__((target("avx2"))) void NormaliseAvx2(const std::uint8_t* pixels, std::size_t count, double mean,
                                                   double scale, double* out) {
  NormaliseBody(pixels, count, mean, scale, out);
}

bool QuantisePlain(const double* coefficients, int count, double q, double z, std::int32_t maxMagnitude,
                   std::int32_t* out) {
  return QuantiseBody(coefficients, count, q, z, maxMagnitude, out);
}

__attribute__((target("avx2"))) bool QuantiseAvx2(const double* coefficients, int count, double q, double z,
                                                  std::int32_t maxMagnitude, std::int32_t* out) {
  return QuantiseBody(coefficients, count, q, z, maxMagnitude, out);
}

__attribute__((target("avx2"))) void WeightedSumsAvx2(const double* const* sources, const double* taps,
                                                      int tapCount, double* out, int count) {
  WeightedSumsBody(sources, taps, tapCount, out, count);
}

__attribute__((target("avx2"))) void ToPixelsAvx2(const double* coefficients, std::size_t count, double scale,
                                                  double shift, std::uint8_t* out) {
  ToPixelsBody(coefficients, count, scale, shift, out);
}

}  // namespace

const Kernels& PlainKernels() {
  static constexpr Kernels kernels{WeightedSumsPlain, ToPixelsPlain, QuantisePlain, NormalisePlain};
  return kernels;
}

const Kernels& Avx2Kernels() {
  static constexpr Kernels kernels{WeightedSumsAvx2, ToPixelsAvx2, QuantiseAvx2, NormaliseAvx2};
  return kernels;
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

const Kernels& ChosenKernels() { return HasAvx2() ? Avx2Kernels() : PlainKernels(); }

}  // namespace sarn::wsq
