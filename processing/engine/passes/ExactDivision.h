// Truncating division of non-negative integers by a divisor that stays the same for many numerators, done as one
// multiply and one shift, so that loops of windowed means need no division instruction and can be vectorised.
//
// For divisor d and numerators n in 0..maxNumerator, take the smallest k with maxNumerator * (d - 1) < 2^k and
// m = ceil(2^k / d), so m * d = 2^k + e with 0 <= e < d. Writing n = q * d + rho (rho <= d - 1):
//   n * m / 2^k = q + (rho + n * e / 2^k) / d,
// and n * e < 2^k makes the bracket less than d, so (n * m) >> k is exactly q. With maxNumerator below 2^31 the
// magic m is below 2^32 and n * m below 2^63.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn::engine {

class ExactDivider {
 public:
  // The largest numerator bound the 32-bit magic allows.
  static constexpr std::uint32_t kMostNumerator = std::numeric_limits<std::int32_t>::max();

  // Division by 1.
  constexpr ExactDivider() = default;
  // divisor >= 1, maxNumerator <= kMostNumerator.
  constexpr ExactDivider(std::uint32_t divisor, std::uint32_t maxNumerator) {
    assert(divisor >= 1 && maxNumerator <= kMostNumerator);
    const std::uint64_t mostExcess = std::uint64_t{maxNumerator} * (divisor - 1);
    shift_ = static_cast<std::uint32_t>(std::bit_width(mostExcess));  // smallest k with mostExcess < 2^k
    const std::uint64_t power = std::uint64_t{1} << shift_;
    magic_ = static_cast<std::uint32_t>((power + divisor - 1) / divisor);
  }

  // n / divisor, truncated, for n in 0..maxNumerator.
  constexpr std::uint32_t operator()(std::uint32_t n) const {
    return static_cast<std::uint32_t>((std::uint64_t{n} * magic_) >> shift_);
  }

  constexpr std::uint32_t Magic() const { return magic_; }
  constexpr std::uint32_t Shift() const { return shift_; }

 private:
  std::uint32_t magic_ = 1;
  std::uint32_t shift_ = 0;
};

#if defined(__SSE2__)
// Four 32-bit lanes back from SSE2's 64-bit products: `even` holds lanes 0 and 2 and `odd` lanes 1 and 3, each
// in the low half of its 64 bits (every value below 2^32).
inline __m128i JoinEvenOddLanes(__m128i even, __m128i odd) {
  return _mm_or_si128(_mm_and_si128(even, _mm_set_epi32(0, -1, 0, -1)), _mm_slli_epi64(odd, 32));
}

// The divider applied to each of four 32-bit lanes, every lane in 0..maxNumerator: SSE2 multiplies the even and
// the odd lanes into 64 bits separately, and each quotient (below 2^32) goes back into its lane.
inline __m128i DivideLanes(__m128i n, const ExactDivider& divider) {
  const __m128i magic = _mm_set1_epi32(static_cast<std::int32_t>(divider.Magic()));
  const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(divider.Shift()));
  const __m128i even = _mm_srl_epi64(_mm_mul_epu32(n, magic), shift);
  const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(n, 32), magic), shift);
  return JoinEvenOddLanes(even, odd);
}
#endif

// above * 255 / range, truncated, for above in 0..255 and range in 1..255, in single precision, which loops
// vectorise where a divider per range would need a table. It is exact: with n = above * 255 = q * range + rho,
// rho > 0, the quotient lies at least 1 / range below q + 1, more than half a unit of the last place of q + 1
// because range * (q + 1) <= n + range < 2^24; so the correctly rounded quotient stays below q + 1, never falls
// below q (an integer below 2^24), and truncates to q.
inline int StretchQuotient(int above, int range) {
  return static_cast<int>(static_cast<float>(above * 255) / static_cast<float>(range));
}

}  // namespace sarn::engine
