#include "gabor_bank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fpgen::gabor {
namespace {

using std::numbers::pi;

int PeriodSteps() {
  return static_cast<int>(std::lround((tuning::kBankMaxPeriodPixels - tuning::kBankMinPeriodPixels) /
                                      tuning::kGaborPeriodStepPixels)) + 1;
}

// One zero-mean even Gabor kernel: a cosine across the ridges under a Gaussian stretched along them.
void FillKernel(float* kernel, double orientation, double period) {
  const double sigmaAcross = tuning::kGaborSigmaAcrossPerPeriod * period;
  const double sigmaAlong = tuning::kGaborSigmaAlongPerPeriod * period;
  const double nx = -std::sin(orientation), ny = std::cos(orientation);
  double values[kSide][kSide];
  double envelopes[kSide][kSide];
  double sum = 0.0, weights = 0.0;
  for (int j = -kRadius; j <= kRadius; ++j) {
    for (int i = -kRadius; i <= kRadius; ++i) {
      const double across = i * nx + j * ny;
      const double along = i * ny - j * nx;
      const double envelope = std::exp(-0.5 * (across * across / (sigmaAcross * sigmaAcross) +
                                               along * along / (sigmaAlong * sigmaAlong)));
      envelopes[j + kRadius][i + kRadius] = envelope;
      values[j + kRadius][i + kRadius] = envelope * std::cos(2.0 * pi * across / period);
      sum += values[j + kRadius][i + kRadius];
      weights += envelope;
    }
  }
  const double mean = sum / weights;
  for (int j = 0; j < kSide; ++j) {
    for (int i = 0; i < kRowStride; ++i) {
      float value = 0.0f;
      if (i < kSide) {
        value = static_cast<float>(values[j][i] - mean * envelopes[j][i]);
      }
      kernel[j * kRowStride + i] = value;
    }
  }
}

struct KernelBank {
  int periods = 0;
  std::vector<float> kernels;  // [orientation][period][kSide rows][kRowStride]

  KernelBank() : periods(PeriodSteps()) {
    const int count = tuning::kGaborOrientationSteps * periods;
    kernels.resize(static_cast<std::size_t>(count) * kSide * kRowStride);
    for (int o = 0; o < tuning::kGaborOrientationSteps; ++o) {
      for (int p = 0; p < periods; ++p) {
        FillKernel(Kernel(o * periods + p), pi * o / tuning::kGaborOrientationSteps,
                   tuning::kBankMinPeriodPixels + p * tuning::kGaborPeriodStepPixels);
      }
    }
  }
  float* Kernel(int index) { return kernels.data() + static_cast<std::size_t>(index) * kSide * kRowStride; }
  const float* Kernel(int index) const {
    return kernels.data() + static_cast<std::size_t>(index) * kSide * kRowStride;
  }
};

const KernelBank& Bank() {  // built once, on first use, by whichever thread comes first
  static const KernelBank bank;
  return bank;
}

}  // namespace

std::uint16_t KernelIndex(double orientationRadians, double periodPixels) {
  const int periods = Bank().periods;
  const int o = static_cast<int>(std::lround(orientationRadians / pi * tuning::kGaborOrientationSteps)) %
                tuning::kGaborOrientationSteps;
  const int p = std::clamp(static_cast<int>(std::lround((periodPixels - tuning::kBankMinPeriodPixels) /
                                                        tuning::kGaborPeriodStepPixels)),
                           0, periods - 1);
  return static_cast<std::uint16_t>(o * periods + p);
}

namespace {

// One filtering pass: `padded` holds the input with a zero border of kRadius (and kRowStride - kSide extra
// columns on the right); `out` gets the filtered values. Its reads stay inside `padded` by construction, so
// sanitizer builds leave this one loop uninstrumented: it is most of the generator's time. Only element-wise
// products and sums in a fixed order, so the AVX2 and the plain build of it give the same bits.
#define FPGEN_FILTER_ATTRIBUTES __attribute__((always_inline, no_sanitize("address", "undefined", "thread")))

inline FPGEN_FILTER_ATTRIBUTES void FilterRows(const std::vector<float>& padded, int paddedWidth,
                                               const std::vector<std::uint16_t>& indices,
                                               const std::vector<std::uint8_t>& active, int width, int height,
                                               std::vector<float>& out) {
  const KernelBank& bank = Bank();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!active[static_cast<std::size_t>(y) * width + x]) {
        out[static_cast<std::size_t>(y) * width + x] = 0.0f;
        continue;
      }
      const float* kernel = bank.Kernel(indices[static_cast<std::size_t>(y) * width + x]);
      const float* window = padded.data() + static_cast<std::size_t>(y) * paddedWidth + x;
      float lanes[kRowStride] = {};
      for (int j = 0; j < kSide; ++j) {
        const float* k = kernel + j * kRowStride;
        const float* w = window + static_cast<std::size_t>(j) * paddedWidth;
        for (int i = 0; i < kRowStride; ++i) {
          lanes[i] += k[i] * w[i];
        }
      }
      float sum = 0.0f;
      for (float lane : lanes) {
        sum += lane;
      }
      out[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
}

__attribute__((target("avx2"), no_sanitize("address", "undefined", "thread"))) void FilterRowsAvx2(
    const std::vector<float>& padded, int paddedWidth, const std::vector<std::uint16_t>& indices,
    const std::vector<std::uint8_t>& active, int width, int height, std::vector<float>& out) {
  FilterRows(padded, paddedWidth, indices, active, width, height, out);
}

__attribute__((no_sanitize("address", "undefined", "thread"))) void FilterRowsPlain(
    const std::vector<float>& padded, int paddedWidth, const std::vector<std::uint16_t>& indices,
    const std::vector<std::uint8_t>& active, int width, int height, std::vector<float>& out) {
  FilterRows(padded, paddedWidth, indices, active, width, height, out);
}

}  // namespace

void FilterOnce(const std::vector<float>& padded, int paddedWidth, const std::vector<std::uint16_t>& indices,
                const std::vector<std::uint8_t>& active, int width, int height, std::vector<float>& out) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  (avx2 ? FilterRowsAvx2 : FilterRowsPlain)(padded, paddedWidth, indices, active, width, height, out);
}

}  // namespace fpgen::gabor
