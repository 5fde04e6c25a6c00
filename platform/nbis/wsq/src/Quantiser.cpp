#include "Quantiser.h"

#include <cmath>

namespace sarn::wsq {
namespace {
// Far beyond any index the alphabet carries, yet safe to convert.
constexpr double kIndexLimit = 1e12;

std::int64_t ToIndex(double value) {
  if (value > kIndexLimit) return static_cast<std::int64_t>(kIndexLimit);
  if (value < -kIndexLimit) return -static_cast<std::int64_t>(kIndexLimit);
  return static_cast<std::int64_t>(value);
}
}  // namespace

std::int64_t Quantise(double a, double q, double z) {
  const double half = z / 2.0;
  if (a > half) return ToIndex(std::floor((a - half) / q) + 1.0);
  if (a < -half) return ToIndex(std::ceil((a + half) / q) - 1.0);
  return 0;
}

double Dequantise(std::int64_t p, double q, double z, double c) {
  if (p > 0) return (static_cast<double>(p) - c) * q + z / 2.0;
  if (p < 0) return (static_cast<double>(p) + c) * q - z / 2.0;
  return 0.0;
}

}  // namespace sarn::wsq
