// Subband statistics and the encoder's choice of quantiser bin widths for a target bit rate.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ScaledNumber.h"
#include "SubbandLayout.h"

namespace sarn::wsq {

// The quantisation table as stored: bin centre C, and per subband bin width Q and zero-bin width Z (0 when the
// subband is not coded).
// The bin centre C = 0.44, stored as 44 / 10^2 as encoders customarily write it.
inline constexpr ScaledNumber kBinCentreStored{2, 44};

struct QuantisationTable {
  ScaledNumber binCentre;
  std::array<ScaledNumber, kSubbandCount> binWidth{};
  std::array<ScaledNumber, kSubbandCount> zeroBin{};
};

// Sample variance of each coded subband over its central window, or over the whole subband when the window
// variances of subbands 0..3 add up to less than kWholeSubbandVarianceSum; 0 for fewer than 2 samples and for the
// subbands that are never coded.
std::array<double, kSubbandCount> SubbandVariances(const std::vector<double>& coefficients, int width,
                                                   const SubbandLayout& layout);

// Largest coefficient magnitude of each subband.
std::array<double, kSubbandCount> SubbandPeaks(const std::vector<double>& coefficients, int width,
                                               const SubbandLayout& layout);

// Bin widths for `bitRate` bits a pixel, already rounded to their stored form, at most what keeps the zero bin
// within its field; nothing when a width does not fit its field. A width never goes below what keeps the subband's peak within the 16-bit escape, so smooth images,
// whose few coded subbands the rate model would give more bits than the alphabet carries, still encode.
std::optional<QuantisationTable> AllocateBits(const std::array<double, kSubbandCount>& variances,
                                              const std::array<double, kSubbandCount>& peaks, double bitRate);

}  // namespace sarn::wsq
