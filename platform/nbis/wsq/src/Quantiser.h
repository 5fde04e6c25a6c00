// Dead-zone scalar quantisation of subband coefficients and its inverse.
#pragma once

#include <cstdint>

namespace sarn::wsq {

// Index of coefficient `a` for bin width q > 0 and zero-bin width z.
std::int64_t Quantise(double a, double q, double z);

// Reconstructed coefficient of index p with bin centre c.
double Dequantise(std::int64_t p, double q, double z, double c);

}  // namespace sarn::wsq
