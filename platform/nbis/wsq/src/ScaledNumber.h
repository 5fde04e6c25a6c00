// Decimal scaled numbers as WSQ stores them: an exponent byte E and an unsigned mantissa V meaning V / 10^E.
#pragma once

#include <cstdint>
#include <optional>

namespace sarn::wsq {

struct ScaledNumber {
  std::uint8_t exponent = 0;
  std::uint32_t mantissa = 0;

  double Value() const;
  bool operator==(const ScaledNumber&) const = default;
};

double PowerOfTen(int exponent);

// The stored form of `magnitude` (>= 0) with the largest exponent whose rounded mantissa is at most
// `maxMantissa`; nothing when even exponent 0 does not fit.
std::optional<ScaledNumber> ToScaled(double magnitude, std::uint32_t maxMantissa);

}  // namespace sarn::wsq
