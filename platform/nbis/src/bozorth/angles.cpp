#include "bozorth/angles.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {
namespace {

constexpr int kSide = 2 * kMaxPairDistancePx + 1;
constexpr int kMaxSquared = kMaxPairDistancePx * kMaxPairDistancePx;

struct Tables {
  std::vector<int16_t> direction = std::vector<int16_t>(kSide * kSide);
  std::vector<int16_t> length = std::vector<int16_t>(kMaxSquared + 1);

  Tables() {
    const double degreesPerRadian = 180.0 / std::acos(-1.0);
    for (int dy = -kMaxPairDistancePx; dy <= kMaxPairDistancePx; ++dy) {
      for (int dx = -kMaxPairDistancePx; dx <= kMaxPairDistancePx; ++dx) {
        double degrees = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * degreesPerRadian;
        direction[(dy + kMaxPairDistancePx) * kSide + dx + kMaxPairDistancePx] =
            static_cast<int16_t>(WrapDegrees360(std::lround(degrees)));
      }
    }
    for (int d2 = 0; d2 <= kMaxSquared; ++d2)
      length[d2] = static_cast<int16_t>(std::lround(std::sqrt(static_cast<double>(d2)) * kDistanceScale));
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

int VectorDirection(int dx, int dy) {
  return GetTables().direction[(dy + kMaxPairDistancePx) * kSide + dx + kMaxPairDistancePx];
}

int VectorLength(int d2) { return GetTables().length[d2]; }

}  // namespace sarn::nbis::bozorth
