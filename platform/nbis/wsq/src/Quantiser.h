// Dead-zone scalar quantisation of subband coefficients and its inverse.
#pragma once

#include <cmath>
#include <cstdint>

namespace sarn::wsq {

// Index of coefficient `a` for bin width q > 0 and zero-bin width z, as a whole number in a double (it may be
// beyond any integer type for tiny bin widths).
inline double QuantisedValue(double a, double q, double z) {
  const double half = z / 2.0;
  if (a > half) return std::floor((a - half) / q) + 1.0;
  if (a < -half) return std::ceil((a + half) / q) - 1.0;
  return 0.0;
}

// Index of coefficient `a` for bin width q > 0 and zero-bin width z.
std::int64_t Quantise(double a, double q, double z);

// Reconstructed coefficient of index p with bin centre c.
double Dequantise(std::int64_t p, double q, double z, double c);

}  // namespace sarn::wsq
