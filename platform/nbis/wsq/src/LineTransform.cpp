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

void LineTransform::Analyse(std::span<const double> line, std::span<double> low, std::span<double> high) {
  const int n = static_cast<int>(line.size());
  if (n < 2) {
    if (n == 1) low[0] = line[0];
    return;
  }
  const long long left = oddFilters_ ? 0 : -1;
  const long long right = oddFilters_ ? 2LL * (n - 1) : 2LL * n - 1;
  extended_.resize(static_cast<std::size_t>(n + 2 * padding_));
  for (int i = -padding_; i < n + padding_; ++i) {
    int reflections = 0;
    const long long folded = Fold(2LL * i, left, right, reflections);
    extended_[static_cast<std::size_t>(i + padding_)] = line[static_cast<std::size_t>(folded / 2)];
  }
  const double* x = extended_.data() + padding_;
  const int lowCount = LowCount(n);
  for (int k = 0; k < lowCount; ++k) {
    double sum = 0.0;
    const double* at = x + 2 * k + analysisLow_.first;
    for (std::size_t t = 0; t < analysisLow_.taps.size(); ++t) sum += analysisLow_.taps[t] * at[t];
    low[static_cast<std::size_t>(k)] = sum;
  }
  const int highCount = HighCount(n);
  for (int k = 0; k < highCount; ++k) {
    double sum = 0.0;
    const double* at = x + 2 * k + analysisHigh_.first;
    for (std::size_t t = 0; t < analysisHigh_.taps.size(); ++t) sum += analysisHigh_.taps[t] * at[t];
    high[static_cast<std::size_t>(k)] = sum;
  }
}

void LineTransform::Synthesise(std::span<const double> low, std::span<const double> high, std::span<double> line) {
  const int n = static_cast<int>(line.size());
  if (n < 2) {
    if (n == 1) line[0] = low[0];
    return;
  }
  const long long left = oddFilters_ ? 0 : -1;
  const long long right = oddFilters_ ? 2LL * (n - 1) : 2LL * n - 1;
  const int lowPhase = oddFilters_ ? 0 : 1;
  const int highPhase = oddFilters_ ? 2 : 1;
  const bool highAntisymmetric = !oddFilters_;
  // Subband samples k in [-pad, count + pad), stored from index 0.
  const int span = n / 2 + 2 * padding_ + 2;
  extendedLow_.resize(static_cast<std::size_t>(span));
  extendedHigh_.resize(static_cast<std::size_t>(span));
  for (int k = -padding_; k < span - padding_; ++k) {
    extendedLow_[static_cast<std::size_t>(k + padding_)] =
        ExtendedSample(low, 4LL * k + lowPhase, left, right, lowPhase, false);
    extendedHigh_[static_cast<std::size_t>(k + padding_)] =
        ExtendedSample(high, 4LL * k + highPhase, left, right, highPhase, highAntisymmetric);
  }
  for (int m = 0; m < n; ++m) {
    double sum = 0.0;
    // Sample k contributes through tap m - 2k.
    for (int j = synthesisLow_.first; j <= synthesisLow_.Last(); ++j) {
      if ((m - j) % 2 != 0) continue;
      const int k = (m - j) / 2;
      sum += synthesisLow_.At(j) * extendedLow_[static_cast<std::size_t>(k + padding_)];
    }
    for (int j = synthesisHigh_.first; j <= synthesisHigh_.Last(); ++j) {
      if ((m - j) % 2 != 0) continue;
      const int k = (m - j) / 2;
      sum += synthesisHigh_.At(j) * extendedHigh_[static_cast<std::size_t>(k + padding_)];
    }
    line[static_cast<std::size_t>(m)] = sum;
  }
}

}  // namespace sarn::wsq
