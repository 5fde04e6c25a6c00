#include "ridge_growth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fpgen/random.h"
#include "tuning.h"

namespace fpgen {
namespace {

using std::numbers::pi;

constexpr std::uint64_t kGrowthStream = 2;
constexpr int kRadius = tuning::kGaborRadiusPixels;
constexpr int kSide = 2 * kRadius + 1;
constexpr int kRowStride = 16;  // kernel rows padded to a vector-friendly width
static_assert(kSide <= kRowStride);

int PeriodSteps() {
  return static_cast<int>(std::lround((tuning::kMaxPeriodPixels - tuning::kMinPeriodPixels) /
                                      tuning::kGaborPeriodStepPixels)) + 1;
}

// One zero-mean even Gabor kernel: a cosine across the ridges under a round Gaussian.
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
                   tuning::kMinPeriodPixels + p * tuning::kGaborPeriodStepPixels);
      }
    }
  }
  float* Kernel(int index) { return kernels.data() + static_cast<std::size_t>(index) * kSide * kRowStride; }
  const float* Kernel(int index) const {
    return kernels.data() + static_cast<std::size_t>(index) * kSide * kRowStride;
  }
};

const KernelBank& Bank() {
  static const KernelBank bank;
  return bank;
}

std::vector<std::uint16_t> KernelIndices(const FingerModel& model, int width, int height, int periods) {
  std::vector<std::uint16_t> indices(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int o = static_cast<int>(std::lround(model.OrientationRadians(x, y) / pi * tuning::kGaborOrientationSteps)) %
                    tuning::kGaborOrientationSteps;
      const int p = std::clamp(static_cast<int>(std::lround((model.PeriodPixels(x, y) - tuning::kMinPeriodPixels) /
                                                            tuning::kGaborPeriodStepPixels)),
                               0, periods - 1);
      indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint16_t>(o * periods + p);
    }
  }
  return indices;
}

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

void FilterOnce(const std::vector<float>& padded, int paddedWidth, const std::vector<std::uint16_t>& indices,
                const std::vector<std::uint8_t>& active, int width, int height, std::vector<float>& out) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  (avx2 ? FilterRowsAvx2 : FilterRowsPlain)(padded, paddedWidth, indices, active, width, height, out);
}

double RootMeanSquare(const std::vector<float>& values) {
  double sum = 0.0;
  for (float v : values) {
    sum += static_cast<double>(v) * v;
  }
  return std::sqrt(sum / std::max<std::size_t>(values.size(), 1));
}

// Small random blobs, one in each cell of a coarse grid, from which the ridges grow outwards; where growth
// fronts meet, minutiae form.
std::vector<float> SeedImage(int width, int height, FingerClass fingerClass, Random& random) {
  std::vector<float> image(static_cast<std::size_t>(width) * height, 0.0f);
  const int columns = tuning::kGrowthSeedColumns[static_cast<int>(fingerClass)];
  const int rows = tuning::kGrowthSeedRows[static_cast<int>(fingerClass)];
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int cx = static_cast<int>((column + random.Uniform(0.2, 0.8)) * width / columns);
      const int cy = static_cast<int>((row + random.Uniform(0.2, 0.8)) * height / rows);
      for (int y = std::max(0, cy - 2); y <= std::min(height - 1, cy + 2); ++y) {
        for (int x = std::max(0, cx - 2); x <= std::min(width - 1, cx + 2); ++x) {
          image[static_cast<std::size_t>(y) * width + x] = static_cast<float>(random.Uniform(-1.0, 1.0));
        }
      }
    }
  }
  return image;
}

// Pixels within kRadius (a square) of a non-zero value and inside the growth domain: the only ones a filtering
// pass needs to change.
std::vector<std::uint8_t> ActivePixels(const std::vector<float>& values, const std::vector<std::uint8_t>& domain,
                                       int width, int height) {
  std::vector<std::uint8_t> rows(values.size(), 0), active(values.size(), 0);
  for (int y = 0; y < height; ++y) {
    int last = -1000000;
    const std::size_t base = static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width + kRadius; ++x) {
      if (x < width && values[base + x] != 0.0f) last = x;
      const int target = x - kRadius;
      if (target >= 0 && target < width) rows[base + target] = (x - last) <= 2 * kRadius;
    }
  }
  for (int x = 0; x < width; ++x) {
    int last = -1000000;
    for (int y = 0; y < height + kRadius; ++y) {
      if (y < height && rows[static_cast<std::size_t>(y) * width + x]) last = y;
      const int target = y - kRadius;
      const std::size_t index = static_cast<std::size_t>(target) * width + x;
      if (target >= 0 && target < height) active[index] = domain[index] && (y - last) <= 2 * kRadius;
    }
  }
  return active;
}

}  // namespace

float RidgeField::Sample(double x, double y) const {
  if (!(x >= 0.0 && y >= 0.0 && x <= width - 1 && y <= height - 1)) {
    return -1.0f;
  }
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
  const float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
  const float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

RidgeField GrowRidges(const FingerModel& model, std::uint64_t seed) {
  const int width = tuning::kMasterWidth, height = tuning::kMasterHeight;
  const KernelBank& bank = Bank();
  const std::vector<std::uint16_t> indices = KernelIndices(model, width, height, bank.periods);

  const int paddedWidth = width + 2 * kRadius + (kRowStride - kSide);
  const int paddedHeight = height + 2 * kRadius;
  std::vector<float> padded(static_cast<std::size_t>(paddedWidth) * paddedHeight, 0.0f);
  Random random(DeriveSeed(seed, kGrowthStream));
  // Ridges grow over the fingertip and a margin around it, so that its edge is no edge of the growth.
  std::vector<std::uint8_t> domain(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      domain[static_cast<std::size_t>(y) * width + x] = model.OutlineLevel(x, y) < tuning::kGrowthDomainLevel;
    }
  }
  std::vector<float> current = SeedImage(width, height, model.fingerClass, random);
  std::vector<float> filtered(current.size());
  for (int iteration = 0; iteration < tuning::kGrowthIterations; ++iteration) {
    if (iteration == tuning::kLateSeedIteration) {
      // Where no growth front has arrived yet, ridges grow from noise of their own.
      for (std::size_t i = 0; i < current.size(); ++i) {
        if (domain[i] && current[i] == 0.0f) {
          current[i] = static_cast<float>(random.Uniform(-tuning::kLateSeedLevel, tuning::kLateSeedLevel));
        }
      }
    }
    for (int y = 0; y < height; ++y) {
      std::copy_n(current.data() + static_cast<std::size_t>(y) * width, width,
                  padded.data() + static_cast<std::size_t>(y + kRadius) * paddedWidth + kRadius);
    }
    FilterOnce(padded, paddedWidth, indices, ActivePixels(current, domain, width, height), width, height, filtered);
    const double rms = RootMeanSquare(filtered);
    const bool last = iteration + 1 == tuning::kGrowthIterations;
    const float gain = static_cast<float>(rms > 0.0 ? (last ? 1.0 : tuning::kGrowthGain) / rms : 0.0);
    for (std::size_t i = 0; i < current.size(); ++i) {
      current[i] = std::clamp(filtered[i] * gain, last ? -3.0f : -1.0f, last ? 3.0f : 1.0f);
    }
  }
  return {width, height, std::move(current)};
}

namespace {

// Labels the 4-connected components of pixels whose sign is `ridge` and flips the small ones.
void FlipSmallComponents(RidgeField& field, bool ridge, int smallestArea) {
  const int width = field.width, height = field.height;
  std::vector<std::uint8_t> seen(field.values.size(), 0);
  std::vector<int> component, stack;
  for (int start = 0; start < width * height; ++start) {
    if (seen[start] || (field.values[start] > 0.0f) != ridge) {
      continue;
    }
    component.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      component.push_back(p);
      const int x = p % width, y = p / width;
      const int neighbours[4] = {x > 0 ? p - 1 : -1, x + 1 < width ? p + 1 : -1, y > 0 ? p - width : -1,
                                 y + 1 < height ? p + width : -1};
      for (int n : neighbours) {
        if (n >= 0 && !seen[n] && (field.values[n] > 0.0f) == ridge) {
          seen[n] = 1;
          stack.push_back(n);
        }
      }
    }
    if (static_cast<int>(component.size()) < smallestArea) {
      for (int p : component) {
        field.values[p] = ridge ? -0.5f : 0.5f;
      }
    }
  }
}

}  // namespace

void RemoveSmallBlobs(RidgeField& field, int smallestArea) {
  FlipSmallComponents(field, true, smallestArea);
  FlipSmallComponents(field, false, smallestArea);
}

}  // namespace fpgen
