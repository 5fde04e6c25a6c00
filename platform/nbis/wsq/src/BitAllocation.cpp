#include "BitAllocation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Constants.h"

namespace sarn::wsq {
namespace {

constexpr std::uint32_t kMaxStoredWidth = 0xFFFF;
constexpr int kUnweightedSubbands = 4;  // subbands 0..3 keep a relative width of 1
constexpr double kRelativeWidthScale = 10.0;
// The widest bin a subband gets, so that its zero bin still fits the field: weak subbands coded with very wide
// bins (variance just over the minimum) would otherwise ask for more. Every coefficient of such a subband is
// then quantised to zero or close to it either way.
const double kMaxCodedWidth = std::floor(kMaxStoredWidth / kZeroBinRatio);
// Peak / width stays below this, a margin under the 16-bit escape for the rounding of the stored width.
constexpr double kMaxPeakIndex = 60000.0;

// Share of the image area that each subband stands for.
double AreaShare(int subband) {
  if (subband < 4) return 1.0 / 1024.0;
  if (subband < 51) return 1.0 / 256.0;
  return 1.0 / 16.0;
}

double Weight(int subband) {
  switch (subband) {
    case 52: case 56: return 1.32;
    case 53: case 55: case 58: case 59: return 1.08;
    case 54: case 57: return 1.42;
    default: return 1.0;
  }
}

// The central window of a subband: x from 1/8 over 3/4 of its width, y from 9/32 over 7/16 of its height.
Rect CentralWindow(const Rect& band) {
  return Rect{band.x + band.width / 8, band.y + (9 * band.height) / 32, (3 * band.width) / 4, (7 * band.height) / 16};
}

double Variance(const std::vector<double>& coefficients, int width, const Rect& area) {
  const int x0 = area.x;
  const int y0 = area.y;
  const int columns = area.width;
  const int rows = area.height;
  const double count = static_cast<double>(columns) * rows;
  if (count < 2) return 0.0;
  double sum = 0.0;
  double squares = 0.0;
  for (int y = y0; y < y0 + rows; ++y) {
    const double* row = coefficients.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = x0; x < x0 + columns; ++x) {
      sum += row[x];
      squares += row[x] * row[x];
    }
  }
  return (squares - sum * sum / count) / (count - 1.0);
}

}  // namespace

std::array<double, kSubbandCount> SubbandVariances(const std::vector<double>& coefficients, int width,
                                                   const SubbandLayout& layout) {
  double lowestSum = 0.0;
  for (int k = 0; k < kUnweightedSubbands; ++k) {
    lowestSum += Variance(coefficients, width, CentralWindow(layout.subbands[k]));
  }
  const bool whole = lowestSum < kWholeSubbandVarianceSum;
  std::array<double, kSubbandCount> variances{};
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    const Rect& band = layout.subbands[k];
    variances[k] = Variance(coefficients, width, whole ? band : CentralWindow(band));
  }
  return variances;
}

std::array<double, kSubbandCount> SubbandPeaks(const std::vector<double>& coefficients, int width,
                                               const SubbandLayout& layout) {
  std::array<double, kSubbandCount> peaks{};
  for (int k = 0; k < kSubbandCount; ++k) {
    const Rect& band = layout.subbands[k];
    double peak = 0.0;
    for (int y = band.y; y < band.y + band.height; ++y) {
      const double* row = coefficients.data() + static_cast<std::ptrdiff_t>(y) * width;
      for (int x = band.x; x < band.x + band.width; ++x) peak = std::max(peak, std::fabs(row[x]));
    }
    peaks[k] = peak;
  }
  return peaks;
}

std::optional<QuantisationTable> AllocateBits(const std::array<double, kSubbandCount>& variances,
                                              const std::array<double, kSubbandCount>& peaks, double bitRate) {
  std::array<bool, kSubbandCount> coded{};
  std::array<double, kSubbandCount> relative{};
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    coded[k] = variances[k] >= kMinCodedVariance;
    if (coded[k]) {
      relative[k] = k < kUnweightedSubbands ? 1.0 : kRelativeWidthScale / (Weight(k) * std::log(variances[k]));
    }
  }
  // Rate model: subband k spends log2(2 gamma sigma_k / Q_k) bits a coefficient; Q_k = relative_k / q. The
  // subbands the model gives no bits (Q_k at 2 gamma sigma_k or more) leave the rate sum and q is solved again
  // until none is left to take out; they are still coded at the width q gives them, as the FBI's WSQ encoder
  // guidance codes every subband from the minimum variance on.
  std::array<bool, kSubbandCount> inRate = coded;
  double q = 0.0;
  for (bool removed = true; removed;) {
    removed = false;
    double share = 0.0;
    double logProduct = 0.0;
    for (int k = 0; k < kCodedSubbandCount; ++k) {
      if (!inRate[k]) continue;
      share += AreaShare(k);
      logProduct += AreaShare(k) * std::log2(std::sqrt(variances[k]) / relative[k]);
    }
    if (share == 0.0) break;
    q = std::pow(2.0, bitRate / share - 1.0) / kLoadingFactor / std::pow(2.0, logProduct / share);
    for (int k = 0; k < kCodedSubbandCount; ++k) {
      if (inRate[k] && relative[k] / q >= 2.0 * kLoadingFactor * std::sqrt(variances[k])) {
        inRate[k] = false;
        removed = true;
      }
    }
  }
  std::array<double, kSubbandCount> width{};
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    if (coded[k]) width[k] = std::min(relative[k] / q, kMaxCodedWidth);
  }

  QuantisationTable table;
  table.binCentre = kBinCentreStored;
  for (int k = 0; k < kCodedSubbandCount; ++k) {
    if (!coded[k]) continue;
    const auto binWidth = ToScaled(std::max(width[k], peaks[k] / kMaxPeakIndex), kMaxStoredWidth);
    if (!binWidth) return std::nullopt;
    const auto zeroBin = ToScaled(kZeroBinRatio * binWidth->Value(), kMaxStoredWidth);
    if (!zeroBin) return std::nullopt;
    table.binWidth[k] = *binWidth;
    table.zeroBin[k] = *zeroBin;
  }
  return table;
}

}  // namespace sarn::wsq
