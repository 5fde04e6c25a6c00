#include "ridge_growth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fpgen/random.h"
#include "gabor_bank.h"
#include "tuning.h"

namespace fpgen {
namespace {

using std::numbers::pi;

constexpr std::uint64_t kGrowthStream = 2;
using gabor::kRadius;
using gabor::kRowStride;
using gabor::kSide;

std::vector<std::uint16_t> KernelIndices(const FingerModel& model, int width, int height) {
  std::vector<std::uint16_t> indices(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      indices[static_cast<std::size_t>(y) * width + x] =
          gabor::KernelIndex(model.OrientationRadians(x, y), model.PeriodPixels(x, y));
    }
  }
  return indices;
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
  const std::vector<std::uint16_t> indices = KernelIndices(model, width, height);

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
    gabor::FilterOnce(padded, paddedWidth, indices, ActivePixels(current, domain, width, height), width, height, filtered);
    const double rms = RootMeanSquare(filtered);
    const bool last = iteration + 1 == tuning::kGrowthIterations;
    const float gain = static_cast<float>(rms > 0.0 ? (last ? 1.0 : tuning::kGrowthGain) / rms : 0.0);
    for (std::size_t i = 0; i < current.size(); ++i) {
      current[i] = std::clamp(filtered[i] * gain, last ? -3.0f : -1.0f, last ? 3.0f : 1.0f);
    }
  }
  return {width, height, std::move(current)};
}

}  // namespace fpgen
