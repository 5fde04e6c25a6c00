#include "ScaledNumber.h"

#include <cmath>

namespace sarn::wsq {
namespace {
constexpr int kMaxExponent = 255;
}

double PowerOfTen(int exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result *= 10.0;
  return result;
}

double ScaledNumber::Value() const { return static_cast<double>(mantissa) / PowerOfTen(exponent); }

std::optional<ScaledNumber> ToScaled(double magnitude, std::uint32_t maxMantissa) {
  if (!(magnitude >= 0.0) || !std::isfinite(magnitude)) return std::nullopt;
  if (magnitude == 0.0) return ScaledNumber{};
  std::optional<ScaledNumber> best;
  double scale = 1.0;
  for (int exponent = 0; exponent <= kMaxExponent; ++exponent, scale *= 10.0) {
    const double rounded = std::floor(magnitude * scale + 0.5);
    if (rounded > static_cast<double>(maxMantissa)) break;
    best = ScaledNumber{static_cast<std::uint8_t>(exponent), static_cast<std::uint32_t>(rounded)};
  }
  return best;
}

}  // namespace sarn::wsq
