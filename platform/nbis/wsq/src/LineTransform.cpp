#include "LineTransform.h"

#include <algorithm>
#include <cstdlib>

namespace sarn::wsq {
namespace {

// Centres the taps: odd filters on their middle tap, even filters so that taps centre-1 and centre meet the
// two samples 2n and 2n + 1. `shift` moves the filter to the odd sample (odd highpass filters).
OffsetFilter Centre(const std::vector<double>& taps, int shift) {
  const int size = static_cast<int>(taps.size());
  const int centre = size % 2 == 1 ? (size - 1) / 2 : size / 2 - 1;
  return OffsetFilter{shift - centre, taps};
}

// The dual filter of the other channel: dual(j) = sign * (-1)^j * other(1 - j).
OffsetFilter Dual(const OffsetFilter& other, int sign) {
  OffsetFilter dual;
  dual.first = 1 - other.Last();
  for (int j = dual.first; j <= 1 - other.first; ++j) {
    const double parity = (std::abs(j) % 2 == 0) ? 1.0 : -1.0;
    dual.taps.push_back(sign * parity * other.At(1 - j));
  }
  return dual;
}

// The taps j = 2u + parity of a filter, u ascending from firstU.
PhaseTaps SplitPhase(const OffsetFilter& filter, int parity) {
  PhaseTaps phase;
  int j = filter.first;
  if (((j % 2) + 2) % 2 != parity) ++j;
  phase.firstU = (j - parity) / 2;
  for (; j <= filter.Last(); j += 2) phase.taps.push_back(filter.At(j));
  return phase;
}

long long Fold(long long position, long long left, long long right, int& reflections) {
  while (position < left || position > right) {
    position = position < left ? 2 * left - position : 2 * right - position;
    ++reflections;
  }
  return position;
}

}  // namespace

double OffsetFilter::At(int index) const {
  if (index < first || index > Last()) return 0.0;
  return taps[static_cast<std::size_t>(index - first)];
}

LineTransform::LineTransform(const FilterBank& filters)
    : oddFilters_(filters.lowpass.size() % 2 == 1),
      analysisLow_(Centre(filters.lowpass, 0)),
      analysisHigh_(Centre(filters.highpass, oddFilters_ ? 1 : 0)),
      synthesisLow_(Dual(analysisHigh_, 1)),
      synthesisHigh_(Dual(analysisLow_, -1)) {
  int reach = 0;
  for (const OffsetFilter* f : {&analysisLow_, &analysisHigh_, &synthesisLow_, &synthesisHigh_}) {
    reach = std::max({reach, std::abs(f->first), std::abs(f->Last())});
  }
  padding_ = reach + 2;
  for (int p = 0; p < 2; ++p) {
    lowPhases_[p] = SplitPhase(synthesisLow_, p);
    highPhases_[p] = SplitPhase(synthesisHigh_, p);
  }
}

// Value at a doubled position (2 x sample position) of the symmetric extension of `values`, whose sample k
// sits at doubled position 4k + phase (or 2k for the input line, phase 0 and step handled by the caller).
double LineTransform::ExtendedSample(std::span<const double> values, long long doubledPosition,
                                     long long leftMirror, long long rightMirror, int phase,
                                     bool antisymmetric) const {
  int reflections = 0;
  const long long folded = Fold(doubledPosition, leftMirror, rightMirror, reflections);
  if (antisymmetric && (folded == leftMirror || folded == rightMirror)) return 0.0;
  const long long offset = folded - phase;
  if (offset < 0 || offset % 4 != 0) return 0.0;
  const long long index = offset / 4;
  if (index >= static_cast<long long>(values.size())) return 0.0;
  const double value = values[static_cast<std::size_t>(index)];
  return (antisymmetric && reflections % 2 == 1) ? -value : value;
}

// Doubled positions of the two points the extension mirrors about: the end samples for odd filters, the
// half-sample points beyond them for even filters.
std::pair<long long, long long> LineTransform::Mirrors(int n) const {
  return oddFilters_ ? std::pair{0LL, 2LL * (n - 1)} : std::pair{-1LL, 2LL * n - 1};
}

void LineTransform::Analyse(std::span<const double> line, std::span<double> low, std::span<double> high) {
  const int n = static_cast<int>(line.size());
  if (n < 2) {
    if (n == 1) low[0] = line[0];
    return;
  }
  const auto [left, right] = Mirrors(n);
  extended_.resize(static_cast<std::size_t>(n + 2 * padding_));
  std::copy(line.begin(), line.end(), extended_.begin() + padding_);
  for (int i = -padding_; i < n + padding_; ++i) {
    if (i == 0) i = n;  // the line itself is already in place
    int reflections = 0;
    const long long folded = Fold(2LL * i, left, right, reflections);
    extended_[static_cast<std::size_t>(i + padding_)] = line[static_cast<std::size_t>(folded / 2)];
  }
  // Even and odd samples apart, so that every tap runs over contiguous samples; each output still adds its taps
  // in order.
  const std::size_t halves = extended_.size() / 2 + 1;
  evens_.resize(halves);
  odds_.resize(halves);
  for (std::size_t j = 0; 2 * j < extended_.size(); ++j) evens_[j] = extended_[2 * j];
  for (std::size_t j = 0; 2 * j + 1 < extended_.size(); ++j) odds_[j] = extended_[2 * j + 1];
  auto filter = [this](const OffsetFilter& f, int count, std::span<double> out) {
    std::fill(out.begin(), out.begin() + count, 0.0);
    for (std::size_t t = 0; t < f.taps.size(); ++t) {
      const int start = f.first + static_cast<int>(t) + padding_;  // extended index of output 0's sample
      const double* source = ((start & 1) == 0 ? evens_.data() : odds_.data()) + (start >> 1);
      const double tap = f.taps[t];
      for (int k = 0; k < count; ++k) out[static_cast<std::size_t>(k)] += tap * source[k];
    }
  };
  filter(analysisLow_, LowCount(n), low);
  filter(analysisHigh_, HighCount(n), high);
}

void LineTransform::Synthesise(std::span<const double> low, std::span<const double> high, std::span<double> line) {
  const int n = static_cast<int>(line.size());
  if (n < 2) {
    if (n == 1) line[0] = low[0];
    return;
  }
  const auto [left, right] = Mirrors(n);
  const int lowPhase = oddFilters_ ? 0 : 1;
  const int highPhase = oddFilters_ ? 2 : 1;
  const bool highAntisymmetric = !oddFilters_;
  // Subband samples k in [-pad, count + pad), stored from index 0.
  const int span = n / 2 + 2 * padding_ + 2;
  extendedLow_.resize(static_cast<std::size_t>(span));
  extendedHigh_.resize(static_cast<std::size_t>(span));
  const int lowCount = static_cast<int>(low.size());
  const int highCount = static_cast<int>(high.size());
  for (int k = -padding_; k < span - padding_; ++k) {
    const std::size_t at = static_cast<std::size_t>(k + padding_);
    extendedLow_[at] = (k >= 0 && k < lowCount) ? low[static_cast<std::size_t>(k)]
                                                 : ExtendedSample(low, 4LL * k + lowPhase, left, right, lowPhase, false);
    extendedHigh_[at] = (k >= 0 && k < highCount)
                            ? high[static_cast<std::size_t>(k)]
                            : ExtendedSample(high, 4LL * k + highPhase, left, right, highPhase, highAntisymmetric);
  }
  // Output m = 2t + p takes the taps j = 2u + p of each synthesis filter against subband sample t - u. Each
  // phase is accumulated tap by tap over all its outputs, lowpass taps first, then highpass.
  for (int p = 0; p < 2; ++p) {
    const int count = p == 0 ? (n + 1) / 2 : n / 2;
    std::vector<double>& sums = phaseSums_[p];
    sums.assign(static_cast<std::size_t>(count), 0.0);
    auto accumulate = [&](const PhaseTaps& taps, const std::vector<double>& extended) {
      for (std::size_t i = 0; i < taps.taps.size(); ++i) {
        const double tap = taps.taps[i];
        const double* source = extended.data() + (padding_ - taps.firstU - static_cast<int>(i));
        for (int t = 0; t < count; ++t) sums[static_cast<std::size_t>(t)] += tap * source[t];
      }
    };
    accumulate(lowPhases_[p], extendedLow_);
    accumulate(highPhases_[p], extendedHigh_);
    for (int t = 0; t < count; ++t) line[static_cast<std::size_t>(2 * t + p)] = sums[static_cast<std::size_t>(t)];
  }
}

}  // namespace sarn::wsq
