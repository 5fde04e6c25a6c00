// Contrast stretch before detection: cut the sparse tails of the histogram and spread the rest over 0..255.
#include <array>
#include <cstddef>

#include "processing/Extraction.h"

namespace {

constexpr int kSparseBinPixels = 9;
constexpr int kSparseRunLength = 5;

bool IsSparse(const std::array<std::size_t, 256>& histogram, int bin) {
  return histogram[static_cast<std::size_t>(bin)] <= kSparseBinPixels;
}

// The fifth consecutive sparse bin met walking from `start` by `step`, or -1.
int FindSparseRun(const std::array<std::size_t, 256>& histogram, int start, int step) {
  int run = 0;
  for (int bin = start; bin >= 0 && bin <= 255; bin += step) {
    run = IsSparse(histogram, bin) ? run + 1 : 0;
    if (run == kSparseRunLength) {
      return bin;
    }
  }
  return -1;
}

}  // namespace

void StretchContrast(std::uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::array<std::size_t, 256> histogram{};
  std::size_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    ++histogram[pixels[i]];
    sum += pixels[i];
  }
  const int mean = static_cast<int>(sum / count);
  const int upperRun = FindSparseRun(histogram, mean, +1);
  const int lowerRun = FindSparseRun(histogram, mean, -1);
  const int upper = upperRun < 0 ? 255 : upperRun - kSparseRunLength;
  const int lower = lowerRun < 0 ? 0 : lowerRun + kSparseRunLength;
  if (lower == 0 && upper == 255) {
    return;
  }
  if (lower == upper) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = 0;
    return;
  }
  const float factor = 255.0f / static_cast<float>(upper - lower);
  for (std::size_t i = 0; i < count; ++i) {
    int value = pixels[i];
    if (value < lower) {
      value = lower;
    } else if (value > upper) {
      value = upper;
    }
    const auto stretched = static_cast<long long>(static_cast<double>(value - lower) * static_cast<double>(factor));
    pixels[i] = static_cast<std::uint8_t>(stretched & 0xFF);
  }
}
