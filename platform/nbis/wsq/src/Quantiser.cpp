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

std::int64_t Quantise(double a, double q, double z) { return ToIndex(QuantisedValue(a, q, z)); }

double Dequantise(std::int64_t p, double q, double z, double c) {
  if (p > 0) return (static_cast<double>(p) - c) * q + z / 2.0;
  if (p < 0) return (static_cast<double>(p) + c) * q - z / 2.0;
  return 0.0;
}

}  // namespace sarn::wsq
