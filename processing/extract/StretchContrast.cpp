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

// The histogram in four interleaved parts, so that runs of one grey level (an enhanced image has few) do not
// wait on the same counter pixel after pixel.
std::array<std::size_t, 256> HistogramOf(const std::uint8_t* pixels, std::size_t count) {
  std::array<std::array<std::size_t, 256>, 4> parts{};
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) ++parts[k][pixels[i + k]];
  }
  for (; i < count; ++i) ++parts[0][pixels[i]];
  std::array<std::size_t, 256> histogram{};
  for (std::size_t bin = 0; bin < 256; ++bin) histogram[bin] = parts[0][bin] + parts[1][bin] + parts[2][bin] + parts[3][bin];
  return histogram;
}

}  // namespace

void StretchContrast(std::uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::array<std::size_t, 256> histogram = HistogramOf(pixels, count);
  std::size_t sum = 0;
  for (std::size_t bin = 0; bin < 256; ++bin) sum += bin * histogram[bin];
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
  // Each grey level stretches to one value: work it out once per level.
  const float factor = 255.0f / static_cast<float>(upper - lower);
  std::array<std::uint8_t, 256> stretchedLevel{};
  for (int level = 0; level < 256; ++level) {
    const int value = level < lower ? lower : (level > upper ? upper : level);
    const auto stretched = static_cast<long long>(static_cast<double>(value - lower) * static_cast<double>(factor));
    stretchedLevel[static_cast<std::size_t>(level)] = static_cast<std::uint8_t>(stretched & 0xFF);
  }
  for (std::size_t i = 0; i < count; ++i) pixels[i] = stretchedLevel[pixels[i]];
}
