#include "Filters.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace sarn::wsq {
namespace {

// The 9/7 biorthogonal analysis filters, lowpass normalised to a sum of sqrt(2).
constexpr double kLowpass97[] = {
    0.03782845550699535,  -0.02384946501937986, -0.11062440441842342, 0.37740285561265380, 0.85269867900940344,
    0.37740285561265380,  -0.11062440441842342, -0.02384946501937986, 0.03782845550699535};
constexpr double kHighpass97[] = {
    0.06453888262893845, -0.04068941760955844, -0.41809227322221221, 0.78848561640566439,
    -0.41809227322221221, -0.04068941760955844, 0.06453888262893845};

// Each tap to the precision its 32-bit field holds (nine or ten digits); the encoder filters with the taps as
// stored, as the decoder does.
std::vector<StoredTap> StoreHalf(const std::vector<double>& taps) {
  std::vector<StoredTap> half;
  for (std::size_t i = taps.size() / 2; i < taps.size(); ++i) {
    const auto scaled = ToScaled(std::fabs(taps[i]), std::numeric_limits<std::uint32_t>::max());
    half.push_back(StoredTap{taps[i] < 0.0, scaled.value_or(ScaledNumber{})});
  }
  return half;
}

std::vector<double> ExpandHalf(const std::vector<StoredTap>& half, unsigned length, bool antisymmetricWhenEven) {
  std::vector<double> taps(length, 0.0);
  const unsigned centre = length / 2;
  const bool odd = length % 2 == 1;
  for (unsigned i = 0; i < half.size() && centre + i < length; ++i) {
    const double value = half[i].Value();
    taps[centre + i] = value;
    const unsigned mirror = odd ? centre - i : centre - 1 - i;
    taps[mirror] = (!odd && antisymmetricWhenEven) ? -value : value;
  }
  return taps;
}

}  // namespace

unsigned StoredTapCount(unsigned length) { return length % 2 == 1 ? (length + 1) / 2 : length / 2; }

TransformTable MakeTransformTable(const std::vector<double>& lowpass, const std::vector<double>& highpass) {
  TransformTable table;
  table.lowLength = static_cast<unsigned>(lowpass.size());
  table.highLength = static_cast<unsigned>(highpass.size());
  table.lowHalf = StoreHalf(lowpass);
  table.highHalf = StoreHalf(highpass);
  return table;
}

TransformTable StandardTransformTable() {
  return MakeTransformTable(std::vector<double>(std::begin(kLowpass97), std::end(kLowpass97)),
                            std::vector<double>(std::begin(kHighpass97), std::end(kHighpass97)));
}

FilterBank ExpandFilters(const TransformTable& table) {
  return FilterBank{ExpandHalf(table.lowHalf, table.lowLength, false),
                    ExpandHalf(table.highHalf, table.highLength, true)};
}

}  // namespace sarn::wsq
