#include "OrientedSmoother.h"

#include <algorithm>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace sarn::engine {
namespace {

// Runs shorter than this are smoothed pixel by pixel: across a run each tap costs a loop of its own.
constexpr int kShortestRun = 4;

static_assert(kKernelUnitWeight <= std::numeric_limits<std::int16_t>::max(), "a tap weight fits 16 bits");

// Where a pixel lies along one axis of a side of at least kAxisClasses pixels: 0 .. kKernelReach - 1 its
// distance to the low edge, kKernelReach farther than the kernels reach from both edges, and kKernelReach + 1 ..
// 2 kKernelReach on the high side (2 kKernelReach less its distance to the high edge).
constexpr int kAxisClasses = 2 * kKernelReach + 1;

int AxisClass(int v, int size) {
  if (v < kKernelReach) return v;
  if (v >= size - kKernelReach) return 2 * kKernelReach - (size - 1 - v);
  return kKernelReach;
}

// Whether a tap d pixels along the axis from a pixel of class `axisClass` lies inside.
bool TapInside(int axisClass, int d) {
  if (axisClass < kKernelReach) return axisClass + d >= 0;
  if (axisClass > kKernelReach) return d <= 2 * kKernelReach - axisClass;
  return true;
}

// The weight of the taps inside the image for every code and pair of axis classes: the divisor of a pixel near
// the border. Built once, on first use.
using BorderDivisors = std::array<std::array<std::array<int, kAxisClasses>, kAxisClasses>, kOrientationCodes>;

BorderDivisors BuildBorderDivisors() {
  BorderDivisors divisors{};
  const OrientedKernels& table = OrientedKernelTable();
  for (int code = 0; code < kOrientationCodes; ++code) {
    const OrientedKernel& kernel = table[code];
    for (int cy = 0; cy < kAxisClasses; ++cy) {
      for (int cx = 0; cx < kAxisClasses; ++cx) {
        int weight = kernel.centre;
        for (int k = 0; k < kernel.tapCount; ++k) {
          const OrientedTap& tap = kernel.taps[k];
          if (TapInside(cx, tap.dx) && TapInside(cy, tap.dy)) weight += tap.weight;
          if (TapInside(cx, -tap.dx) && TapInside(cy, -tap.dy)) weight += tap.weight;
        }
        divisors[code][cy][cx] = weight;
      }
    }
  }
  return divisors;
}

const BorderDivisors& BorderDivisorTable() {
  static const BorderDivisors divisors = BuildBorderDivisors();
  return divisors;
}
static_assert(2 * 255 <= std::numeric_limits<std::int16_t>::max(), "a tap pair's sum fits 16 bits");

}  // namespace

OrientedSmoother::OrientedSmoother(const ConstRowView& image)
    : width_(image.width),
      height_(image.height),
      stride_(static_cast<std::ptrdiff_t>(image.width) + 2 * kKernelReach),
      pixels_(MakeUnsetScratch<std::uint8_t>(
          static_cast<std::size_t>(stride_) * (static_cast<std::size_t>(image.height) + 2 * kKernelReach) +
          kRunBlock)),
      rows_(static_cast<std::size_t>(image.height)) {
  // The image's rows go in once and only the margins are zeroed: the top margin rows, the side margins either side
  // of each row, then the bottom margin rows and the slack.
  const std::size_t margin = kKernelReach;
  std::uint8_t* at = pixels_.get();
  std::fill_n(at, margin * stride_ + margin, 0);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = at + (y + kKernelReach) * stride_ + kKernelReach;
    std::copy(image.rows[y], image.rows[y] + width_, row);
    std::fill_n(row + width_, 2 * margin, 0);  // this row's right margin and the next row's left one
    rows_[y] = row;
  }
  std::fill_n(at + (height_ + kKernelReach) * stride_ + margin, margin * stride_ - margin + kRunBlock, 0);
  const OrientedKernels& table = OrientedKernelTable();
  for (int code = 0; code < kOrientationCodes; ++code) {
    const OrientedKernel& kernel = table[code];
    LineOffsets& line = lines_[code];
    line.centre = kernel.centre;
    line.tapCount = kernel.tapCount;
    for (int k = 0; k < kernel.tapCount; ++k) {
      line.offset[k] = kernel.taps[k].dy * stride_ + kernel.taps[k].dx;
      line.dx[k] = kernel.taps[k].dx;
      line.dy[k] = kernel.taps[k].dy;
      line.weight[k] = kernel.taps[k].weight;
      line.narrowWeight[k] = static_cast<std::int16_t>(kernel.taps[k].weight);
    }
    line.sum = LineSumFor(kernel.tapCount);
  }
}

OrientedSmoother::LineSum OrientedSmoother::LineSumFor(int tapCount) {
  static constexpr auto kSums = []<std::size_t... kCounts>(std::index_sequence<kCounts...>) {
    return std::array<LineSum, sizeof...(kCounts)>{&AlongLineOf<static_cast<int>(kCounts)>...};
  }(std::make_index_sequence<kMaxKernelTaps + 1>());
  return kSums[static_cast<std::size_t>(tapCount)];
}

// The smoothed values of kRunBlock pixels from `centre` on along one line: the sums are those of AlongLineOf,
// added in another order. A tap pair's sum (at most 510) and a weight (at most kKernelUnitWeight) are 16-bit
// numbers, so SSE2 forms each 32-bit product from the low and high halves of a 16-bit multiply, eight pixels at
// a time, and divides by the weight sum through kOverKernelWeightSum's multiply and shift.
OrientedSmoother::BlockValues OrientedSmoother::AlongLineBlock(const std::uint8_t* centre, const LineOffsets& line) {
  BlockValues values;
#if defined(__SSE2__)
  static_assert(kRunBlock == 16, "one SSE2 register of pixels per block");
  const __m128i zero = _mm_setzero_si128();
  __m128i acc[4];
  // Adds the products of eight 16-bit values with one weight into two registers of four sums.
  auto addProducts = [](__m128i values, __m128i weight, __m128i& low, __m128i& high) {
    const __m128i lo = _mm_mullo_epi16(values, weight);
    const __m128i hi = _mm_mulhi_epi16(values, weight);
    low = _mm_add_epi32(low, _mm_unpacklo_epi16(lo, hi));
    high = _mm_add_epi32(high, _mm_unpackhi_epi16(lo, hi));
  };
  for (__m128i& a : acc) a = zero;
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre));
  const __m128i centreWeight = _mm_set1_epi16(static_cast<std::int16_t>(line.centre));
  addProducts(_mm_unpacklo_epi8(pixels, zero), centreWeight, acc[0], acc[1]);
  addProducts(_mm_unpackhi_epi8(pixels, zero), centreWeight, acc[2], acc[3]);
  for (int k = 0; k < line.tapCount; ++k) {
    const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + line.offset[k]));
    const __m128i behind = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre - line.offset[k]));
    const __m128i weight = _mm_set1_epi16(line.narrowWeight[k]);
    addProducts(_mm_add_epi16(_mm_unpacklo_epi8(ahead, zero), _mm_unpacklo_epi8(behind, zero)), weight, acc[0],
                acc[1]);
    addProducts(_mm_add_epi16(_mm_unpackhi_epi8(ahead, zero), _mm_unpackhi_epi8(behind, zero)), weight, acc[2],
                acc[3]);
  }
  for (__m128i& a : acc) a = DivideLanes(a, kOverKernelWeightSum);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(acc[0], acc[1]), _mm_packs_epi32(acc[2], acc[3]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(values.data()), bytes);
#else
  std::array<int, kRunBlock> sums;
  for (int i = 0; i < kRunBlock; ++i) sums[i] = centre[i] * line.centre;
  for (int k = 0; k < line.tapCount; ++k) {
    const std::uint8_t* ahead = centre + line.offset[k];
    const std::uint8_t* behind = centre - line.offset[k];
    for (int i = 0; i < kRunBlock; ++i) sums[i] += (ahead[i] + behind[i]) * line.weight[k];
  }
  for (int i = 0; i < kRunBlock; ++i) values[i] = static_cast<std::uint8_t>(sums[i] / kKernelWeightSum);
#endif
  return values;
}

// A run of `count` pixels along one line, block by block; the pixels a last short block covers past the run are
// smoothed but not kept.
void OrientedSmoother::AlongLineRun(const std::uint8_t* centre, const LineOffsets& line, int count,
                                    std::uint8_t* out) {
  for (int start = 0; start < count; start += kRunBlock) {
    const BlockValues values = AlongLineBlock(centre + start, line);
    std::copy_n(values.begin(), std::min(kRunBlock, count - start), out + start);
  }
}

void OrientedSmoother::SmoothSpan(int y, int begin, int end, const std::uint8_t* codes, std::uint8_t* out) const {
  const bool rowInside = y >= kKernelReach && y < height_ - kKernelReach;
  const int innerBegin = rowInside ? std::clamp(kKernelReach, begin, end) : end;
  const int innerEnd = rowInside ? std::clamp(width_ - kKernelReach, innerBegin, end) : end;
  for (int x = begin; x < innerBegin; ++x) out[x] = static_cast<std::uint8_t>(AtBorder(x, y, codes[x] & 0x7F));
  SmoothInteriorSpan(y, innerBegin, innerEnd, codes, out);
  for (int x = innerEnd; x < end; ++x) out[x] = static_cast<std::uint8_t>(AtBorder(x, y, codes[x] & 0x7F));
}

// Pixels [begin, end) of row y, whose kernels lie wholly inside, run by run of one code.
void OrientedSmoother::SmoothInteriorSpan(int y, int begin, int end, const std::uint8_t* codes,
                                          std::uint8_t* out) const {
  const std::uint8_t* row = rows_[y];
  for (int x = begin; x < end;) {
    const int code = codes[x] & 0x7F;
    int runEnd = x + 1;
    while (runEnd < end && (codes[runEnd] & 0x7F) == code) ++runEnd;
    if (code < kOrientationCodes && runEnd - x >= kShortestRun) {
      AlongLineRun(row + x, lines_[code], runEnd - x, out + x);
    } else {
      for (int i = x; i < runEnd; ++i) {
        out[i] = static_cast<std::uint8_t>(code < kOrientationCodes ? AlongLine(row + i, lines_[code])
                                                                    : Mean3x3(row + i));
      }
    }
    x = runEnd;
  }
}

int OrientedSmoother::Mean3x3(const std::uint8_t* centre) const {
  int sum = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    const std::uint8_t* row = centre + dy * stride_;
    sum += row[-1] + row[0] + row[1];
  }
  return sum / 9;
}

// The mean of the pixels of the 3 x 3 block that lie inside (the margin adds zeros for the others).
int OrientedSmoother::Mean3x3AtBorder(int x, int y) const {
  const int columns = std::min(x + 1, width_ - 1) - std::max(x - 1, 0) + 1;
  const int rows = std::min(y + 1, height_ - 1) - std::max(y - 1, 0) + 1;
  int sum = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    const std::uint8_t* row = rows_[y] + dy * stride_ + x;
    sum += row[-1] + row[0] + row[1];
  }
  return sum / (columns * rows);
}

// Near the border the divisor is the weight of the taps inside the image; the taps outside read zeros. On a
// side shorter than kAxisClasses a pixel may lie near both edges, and the taps are counted one by one.
int OrientedSmoother::AtBorder(int x, int y, int code) const {
  if (code >= kOrientationCodes) return Mean3x3AtBorder(x, y);
  const LineOffsets& line = lines_[code];
  const std::uint8_t* centre = rows_[y] + x;
  int sum = *centre * line.centre;
  for (int k = 0; k < line.tapCount; ++k) {
    const std::ptrdiff_t o = line.offset[k];
    sum += (centre[o] + centre[-o]) * line.weight[k];
  }
  if (width_ >= kAxisClasses && height_ >= kAxisClasses) {
    return sum / BorderDivisorTable()[code][AxisClass(y, height_)][AxisClass(x, width_)];
  }
  int weight = line.centre;
  for (int k = 0; k < line.tapCount; ++k) {
    const int inside = static_cast<int>(Inside(x + line.dx[k], y + line.dy[k])) +
                       static_cast<int>(Inside(x - line.dx[k], y - line.dy[k]));
    weight += inside * line.weight[k];
  }
  return sum / weight;
}

}  // namespace sarn::engine
