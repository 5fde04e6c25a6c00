// The orientation estimate of every pixel's (2r+1)^2 window of absolute direction differences. Where every
// window sum stays below kVectorSumLimit the window sums of a row are gathered first and the row is then
// estimated four pixels at a time: the 32-bit lanes hold every intermediate exactly, and the divisions go through
// double precision, whose correctly rounded quotient of integers below 2^53 truncates to the integer quotient.
// Elsewhere each pixel takes the estimator on its own. Either way the estimates are the same.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "../Allocation.h"
#include "ExactDivision.h"
#include "OrientationEstimator.h"
#include "PassLimits.h"
#include "RowView.h"
#include "WindowSums.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn::engine {

using RawWindowSums = std::array<std::int32_t, 4>;

// Window sums below this keep every intermediate of the row estimate within 32 bits.
inline constexpr std::int64_t kVectorSumLimit = std::int64_t{1} << 22;

namespace window_estimate_detail {

// EstimateOrientation (kWithWeakness) or EstimateOrientationCode of the absolute-difference weighting of `sums`.
template <bool kWithWeakness>
OrientationEstimate EstimateOne(const RawWindowSums& s, std::int64_t flatThreshold) {
  const DirectionSums weighted = WeightDirectionSums({s[0], s[1], s[2], s[3]}, false);
  return kWithWeakness ? EstimateOrientation(weighted, flatThreshold) : EstimateOrientationCode(weighted);
}

// The divisions of the diagonal weight (v x 71 / 100) and of the weakness shrink (a x b / 30 with b <= 15) for
// window sums below kVectorSumLimit.
inline constexpr ExactDivider kOverHundred{100, 71 * (kVectorSumLimit - 1)};
inline constexpr ExactDivider kOverThirty{30, 15 * (kVectorSumLimit - 1)};

#if defined(__SSE2__)
inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
inline __m128i Max(__m128i a, __m128i b) { return Select(_mm_cmpgt_epi32(a, b), a, b); }
inline __m128i Times3(__m128i v) { return _mm_add_epi32(_mm_slli_epi32(v, 1), v); }
inline __m128i Times15(__m128i v) { return _mm_sub_epi32(_mm_slli_epi32(v, 4), v); }
inline __m128i Times255(__m128i v) { return _mm_sub_epi32(_mm_slli_epi32(v, 8), v); }

// v x 71 / 100 for 0 <= v < 2^22: the product stays below 2^29.
inline __m128i DiagonalWeight(__m128i v) {
  const __m128i product = _mm_sub_epi32(_mm_add_epi32(_mm_slli_epi32(v, 6), _mm_slli_epi32(v, 3)), v);
  return DivideLanes(product, kOverHundred);
}

// Truncating n / d lane by lane; d must not be 0.
inline __m128i Quotient(__m128i n, __m128i d) {
  const __m128d low = _mm_div_pd(_mm_cvtepi32_pd(n), _mm_cvtepi32_pd(d));
  const __m128d high = _mm_div_pd(_mm_cvtepi32_pd(_mm_srli_si128(n, 8)), _mm_cvtepi32_pd(_mm_srli_si128(d, 8)));
  return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}

// a x b / 30 lane by lane for 0 <= a < 2^22 and 0 <= b <= 15: the product stays below 2^26.
inline __m128i ProductOver30(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  const __m128i product = JoinEvenOddLanes(even, odd);
  return DivideLanes(product, kOverThirty);
}

// The estimator's steps for four pixels, the weakness left at 255 without kWithWeakness; sums[i][k] is sum k of
// pixel i. `flat` is the flat threshold clamped to 32 bits, negative for none.
template <bool kWithWeakness>
void EstimateFour(const RawWindowSums* sums, std::int32_t flat, OrientationEstimate* out) {
  // Sums of pixel i in the rows, turned so that each register holds one direction of the four pixels.
  const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums[0].data()));
  const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums[1].data()));
  const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums[2].data()));
  const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums[3].data()));
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
  const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
  const __m128i d0 = _mm_unpacklo_epi64(t0, t1);
  const __m128i d1 = DiagonalWeight(_mm_unpackhi_epi64(t0, t1));
  const __m128i d2 = _mm_unpacklo_epi64(t2, t3);
  const __m128i d3 = DiagonalWeight(_mm_unpackhi_epi64(t2, t3));

  const __m128i largest = Max(Max(d0, d1), Max(d2, d3));
  // The pairs in order, a later one winning only on a strictly smaller sum.
  __m128i l = d1, u = d2, bl = d0, bu = d3, code = _mm_set1_epi32(estimator_detail::kPairs[0].code);
  __m128i smallest = _mm_add_epi32(d1, d2);
  auto tryPair = [&](__m128i pl, __m128i pu, __m128i pbl, __m128i pbu, int pairCode) {
    const __m128i sum = _mm_add_epi32(pl, pu);
    const __m128i smaller = _mm_cmplt_epi32(sum, smallest);
    smallest = Select(smaller, sum, smallest);
    l = Select(smaller, pl, l);
    u = Select(smaller, pu, u);
    bl = Select(smaller, pbl, bl);
    bu = Select(smaller, pbu, bu);
    code = Select(smaller, _mm_set1_epi32(pairCode), code);
  };
  tryPair(d2, d3, d1, d0, estimator_detail::kPairs[1].code);
  tryPair(d3, d0, d2, d1, estimator_detail::kPairs[2].code);
  tryPair(d0, d1, d3, d2, estimator_detail::kPairs[3].code);

  const __m128i zero = _mm_setzero_si128();
  const __m128i den = _mm_sub_epi32(_mm_add_epi32(_mm_add_epi32(l, u), _mm_add_epi32(bl, bu)),
                                    _mm_slli_epi32(largest, 2));
  const __m128i flatWindow = _mm_cmpeq_epi32(den, zero);
  const __m128i safeDen = Select(flatWindow, _mm_set1_epi32(1), den);
  const __m128i n = Times15(_mm_add_epi32(_mm_sub_epi32(u, l), Times3(_mm_sub_epi32(bu, bl))));
  const __m128i delta = Quotient(n, safeDen);
  code = _mm_add_epi32(code, delta);
  code = _mm_andnot_si128(_mm_cmpeq_epi32(code, _mm_set1_epi32(estimator_detail::kCodeSpan)), code);
  code = Select(flatWindow, _mm_set1_epi32(kFlatCode), code);

  __m128i weakness = _mm_set1_epi32(kNoOrientationWeakness);
  if constexpr (kWithWeakness) {
    const __m128i upperLess = _mm_cmplt_epi32(u, l);
    const __m128i lo = Select(upperLess, u, l);
    const __m128i hi = Select(upperLess, bl, bu);
    const __m128i negative = _mm_cmplt_epi32(delta, zero);
    const __m128i absDelta = Select(negative, _mm_sub_epi32(zero, delta), delta);
    // The pair with the smallest sum has u <= bl and l <= bu, so hi >= lo, and |delta| <= 15.
    const __m128i t = ProductOver30(_mm_sub_epi32(hi, lo), _mm_sub_epi32(_mm_set1_epi32(15), absDelta));
    const __m128i loShrunk = _mm_andnot_si128(_mm_cmplt_epi32(lo, t), _mm_sub_epi32(lo, t));
    const __m128i divisor = _mm_add_epi32(hi, t);
    const __m128i noDivisor = _mm_cmpeq_epi32(divisor, zero);
    const __m128i ratio = Quotient(Times255(loShrunk), Select(noDivisor, _mm_set1_epi32(1), divisor));
    const __m128i none = _mm_or_si128(_mm_or_si128(noDivisor, flatWindow),
                                      flat >= 0 ? _mm_cmpgt_epi32(_mm_set1_epi32(flat + 1), largest) : zero);
    weakness = Select(none, weakness, ratio);
  }
  static_assert(sizeof(OrientationEstimate) == 2 * sizeof(std::int32_t), "code and weakness side by side");
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(code, weakness));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2), _mm_unpackhi_epi32(code, weakness));
}
#endif

}  // namespace window_estimate_detail

// The estimates of `count` pixels from their raw window sums (each below kVectorSumLimit): those of
// EstimateOrientation(WeightDirectionSums(sums, false), flatThreshold), or of EstimateOrientationCode without
// kWithWeakness.
template <bool kWithWeakness>
void EstimateRow(const RawWindowSums* sums, int count, std::int64_t flatThreshold, OrientationEstimate* out) {
  int i = 0;
#if defined(__SSE2__)
  // A threshold at or above every sum flattens all; below 0 none.
  const std::int32_t flat =
      static_cast<std::int32_t>(std::min<std::int64_t>(flatThreshold, kVectorSumLimit));
  for (; i + 4 <= count; i += 4) window_estimate_detail::EstimateFour<kWithWeakness>(sums + i, flat, out + i);
#endif
  for (; i < count; ++i) out[i] = window_estimate_detail::EstimateOne<kWithWeakness>(sums[i], flatThreshold);
}

// Every pixel's estimate from the absolute direction differences of `image` over its window, into
// out[y x width + x].
template <bool kWithWeakness>
void EstimateEveryWindow(const ConstRowView& image, int radius, std::int64_t flatThreshold, OrientationEstimate* out) {
  const int width = image.width;
  if (width <= 0 || image.height <= 0) return;
  const std::int64_t maxValue = MaxDirectionDifference(false);
  auto fillRow = [&](int y, auto* values) { RowDirectionDifferences(image, y, false, values); };
  if (maxValue * NominalWindowArea(radius) >= kVectorSumLimit) {
    ForEachWindowSumOfSmallRows<4>(width, image.height, radius, maxValue, fillRow,
                                   [&](int x, int y, const WindowValues<4>& s, std::int64_t) {
                                     const DirectionSums weighted = WeightDirectionSums(s, false);
                                     out[static_cast<std::size_t>(y) * width + x] =
                                         kWithWeakness ? EstimateOrientation(weighted, flatThreshold)
                                                       : EstimateOrientationCode(weighted);
                                   });
    return;
  }
  // A row's sums wait here until its last position is summed; then the row is estimated in one go.
  const UnsetScratch<RawWindowSums> rowSums =
      MakeUnsetScratch<RawWindowSums>(static_cast<std::size_t>(width) * image.height);
  ForEachWindowSumOfSmallRows<4>(
      width, image.height, radius, maxValue, fillRow, [&](int x, int y, const WindowValues<4>& s, std::int64_t) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * width;
        rowSums[rowStart + x] = {static_cast<std::int32_t>(s[0]), static_cast<std::int32_t>(s[1]),
                                 static_cast<std::int32_t>(s[2]), static_cast<std::int32_t>(s[3])};
        if (x == width - 1) EstimateRow<kWithWeakness>(&rowSums[rowStart], width, flatThreshold, out + rowStart);
      });
}

}  // namespace sarn::engine
