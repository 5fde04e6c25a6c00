#include "bozorth/angles.h"

#include <cmath>

namespace sarn::nbis::bozorth {

VectorTables::VectorTables()
    : direction_(size_t(kSide) * kSide), length_(size_t(kMaxPairDistancePx) * kMaxPairDistancePx + 1) {
  const double degreesPerRadian = 180.0 / std::acos(-1.0);
  for (int dy = -kMaxPairDistancePx; dy <= kMaxPairDistancePx; ++dy) {
    for (int dx = -kMaxPairDistancePx; dx <= kMaxPairDistancePx; ++dx) {
      double degrees = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * degreesPerRadian;
      direction_[(dy + kMaxPairDistancePx) * kSide + dx + kMaxPairDistancePx] =
          static_cast<int16_t>(WrapDegrees360(std::lround(degrees)));
    }
  }
  for (size_t d2 = 0; d2 < length_.size(); ++d2)
    length_[d2] = static_cast<int16_t>(std::lround(std::sqrt(static_cast<double>(d2)) * kDistanceScale));
}

const VectorTables& VectorTables::Get() {
  static const VectorTables tables;
  return tables;
}

}  // namespace sarn::nbis::bozorth
