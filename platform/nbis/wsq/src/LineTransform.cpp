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

double* RowOf(const Region& region, int row) { return region.topLeft + row * region.stride; }

double SourceValue(std::span<const double> values, const ExtensionSource& source) {
  if (source.sign == 0) return 0.0;
  const double value = values[static_cast<std::size_t>(source.index)];
  return source.sign < 0 ? -value : value;
}

// The subband itself, then its extension at both ends.
void Extend(std::span<const double> band, const std::vector<ExtensionSource>& sources, std::vector<double>& out,
            std::size_t padding) {
  std::copy(band.begin(), band.end(), out.begin() + static_cast<std::ptrdiff_t>(padding));
  for (std::size_t k = 0; k < padding; ++k) out[k] = SourceValue(band, sources[k]);
  for (std::size_t k = padding + band.size(); k < out.size(); ++k) out[k] = SourceValue(band, sources[k]);
}

template <typename T>
void GrowTo(std::vector<T>& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(size);
}

}  // namespace

double OffsetFilter::At(int index) const {
  if (index < first || index > Last()) return 0.0;
  return taps[static_cast<std::size_t>(index - first)];
}

LineTransform::LineTransform(const FilterBank& filters, const Kernels& kernels)
    : kernels_(kernels),
      oddFilters_(filters.lowpass.size() % 2 == 1),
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
    phaseTaps_[p] = lowPhases_[p].taps;
    phaseTaps_[p].insert(phaseTaps_[p].end(), highPhases_[p].taps.begin(), highPhases_[p].taps.end());
  }
}

// Doubled positions of the two points the extension mirrors about: the end samples for odd filters, the
// half-sample points beyond them for even filters.
std::pair<long long, long long> LineTransform::Mirrors(int n) const {
  return oddFilters_ ? std::pair{0LL, 2LL * (n - 1)} : std::pair{-1LL, 2LL * n - 1};
}

void LineTransform::PrepareAnalysis(int n) {
  if (n == analysisLength_) return;
  const auto [left, right] = Mirrors(n);
  analysisSources_.resize(static_cast<std::size_t>(n + 2 * padding_));
  for (int i = -padding_; i < n + padding_; ++i) {
    int reflections = 0;
    const int source = (i >= 0 && i < n) ? i : static_cast<int>(Fold(2LL * i, left, right, reflections) / 2);
    analysisSources_[static_cast<std::size_t>(i + padding_)] = source;
  }
  evens_.resize(analysisSources_.size() / 2 + 1);
  odds_.resize(analysisSources_.size() / 2 + 1);
  analysisLength_ = n;
}

// Source of the subband sample at a doubled position (2 x line position) of the symmetric extension; subband
// sample k of `count` sits at doubled position 4k + phase.
ExtensionSource LineTransform::Extension(int count, long long doubledPosition, int n, int phase,
                                         bool antisymmetric) const {
  const auto [left, right] = Mirrors(n);
  int reflections = 0;
  const long long folded = Fold(doubledPosition, left, right, reflections);
  if (antisymmetric && (folded == left || folded == right)) return {};
  const long long offset = folded - phase;
  if (offset < 0 || offset % 4 != 0) return {};
  const long long index = offset / 4;
  if (index >= count) return {};
  return {static_cast<int>(index), (antisymmetric && reflections % 2 == 1) ? -1 : 1};
}

void LineTransform::PrepareSynthesis(int n) {
  if (n == synthesisLength_) return;
  const int lowPhase = oddFilters_ ? 0 : 1;
  const int highPhase = oddFilters_ ? 2 : 1;
  const int lowCount = LowCount(n);
  const int highCount = HighCount(n);
  const int span = n / 2 + 2 * padding_ + 2;  // subband samples k in [-padding_, span - padding_)
  lowSources_.resize(static_cast<std::size_t>(span));
  highSources_.resize(static_cast<std::size_t>(span));
  for (int k = -padding_; k < span - padding_; ++k) {
    const std::size_t at = static_cast<std::size_t>(k + padding_);
    lowSources_[at] = (k >= 0 && k < lowCount) ? ExtensionSource{k, 1}
                                               : Extension(lowCount, 4LL * k + lowPhase, n, lowPhase, false);
    highSources_[at] = (k >= 0 && k < highCount) ? ExtensionSource{k, 1}
                                                 : Extension(highCount, 4LL * k + highPhase, n, highPhase, !oddFilters_);
  }
  extendedLow_.resize(static_cast<std::size_t>(span));
  extendedHigh_.resize(static_cast<std::size_t>(span));
  for (int p = 0; p < 2; ++p) phaseSums_[p].resize(static_cast<std::size_t>(p == 0 ? LowCount(n) : HighCount(n)));
  synthesisLength_ = n;
}

void LineTransform::Analyse(std::span<const double> line, std::span<double> low, std::span<double> high) {
  const int n = static_cast<int>(line.size());
  if (n < 2) {
    if (n == 1) low[0] = line[0];
    return;
  }
  PrepareAnalysis(n);
  // Even and odd samples of the extended line apart, so that every tap runs over contiguous samples.
  const std::size_t size = analysisSources_.size();
  for (std::size_t j = 0; 2 * j < size; ++j) evens_[j] = line[static_cast<std::size_t>(analysisSources_[2 * j])];
  for (std::size_t j = 0; 2 * j + 1 < size; ++j) {
    odds_[j] = line[static_cast<std::size_t>(analysisSources_[2 * j + 1])];
  }
  auto filter = [this](const OffsetFilter& f, std::span<double> out) {
    pointers_.resize(f.taps.size());
    for (std::size_t t = 0; t < f.taps.size(); ++t) {
      const int start = f.first + static_cast<int>(t) + padding_;  // extended index of output 0's sample
      pointers_[t] = ((start & 1) == 0 ? evens_.data() : odds_.data()) + (start >> 1);
    }
    kernels_.weightedSums(pointers_.data(), f.taps.data(), static_cast<int>(f.taps.size()), out.data(),
                          static_cast<int>(out.size()));
  };
  filter(analysisLow_, low.first(static_cast<std::size_t>(LowCount(n))));
  filter(analysisHigh_, high.first(static_cast<std::size_t>(HighCount(n))));
}

// Output m = 2t + p takes the taps j = 2u + p of each synthesis filter against subband sample t - u, lowpass
// taps first, then highpass.
void LineTransform::Synthesise(std::span<const double> low, std::span<const double> high, std::span<double> line) {
  const int n = static_cast<int>(line.size());
  if (n < 2) {
    if (n == 1) line[0] = low[0];
    return;
  }
  PrepareSynthesis(n);
  const std::size_t padding = static_cast<std::size_t>(padding_);
  Extend(low.first(static_cast<std::size_t>(LowCount(n))), lowSources_, extendedLow_, padding);
  Extend(high.first(static_cast<std::size_t>(HighCount(n))), highSources_, extendedHigh_, padding);
  for (int p = 0; p < 2; ++p) {
    pointers_.clear();
    for (std::size_t i = 0; i < lowPhases_[p].taps.size(); ++i) {
      pointers_.push_back(extendedLow_.data() + (padding_ - lowPhases_[p].firstU - static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < highPhases_[p].taps.size(); ++i) {
      pointers_.push_back(extendedHigh_.data() + (padding_ - highPhases_[p].firstU - static_cast<int>(i)));
    }
    kernels_.weightedSums(pointers_.data(), phaseTaps_[p].data(), static_cast<int>(phaseTaps_[p].size()),
                          phaseSums_[p].data(), static_cast<int>(phaseSums_[p].size()));
  }
  for (int p = 0; p < 2; ++p) {
    const std::vector<double>& sums = phaseSums_[p];
    for (std::size_t t = 0; t < sums.size(); ++t) line[2 * t + static_cast<std::size_t>(p)] = sums[t];
  }
}

void LineTransform::AnalyseRows(const Region& rows, bool swapped) {
  const int n = rows.length;
  const std::size_t lowStart = static_cast<std::size_t>(swapped ? HighCount(n) : 0);
  const std::size_t highStart = static_cast<std::size_t>(swapped ? 0 : LowCount(n));
  for (int r = 0; r < rows.lines; ++r) {
    const std::span<double> row(RowOf(rows, r), static_cast<std::size_t>(n));
    Analyse(row, row.subspan(lowStart, static_cast<std::size_t>(LowCount(n))),
            row.subspan(highStart, static_cast<std::size_t>(HighCount(n))));
  }
}

void LineTransform::SynthesiseRows(const Region& rows, bool swapped) {
  const int n = rows.length;
  const std::size_t lowStart = static_cast<std::size_t>(swapped ? HighCount(n) : 0);
  const std::size_t highStart = static_cast<std::size_t>(swapped ? 0 : LowCount(n));
  for (int r = 0; r < rows.lines; ++r) {
    const std::span<double> row(RowOf(rows, r), static_cast<std::size_t>(n));
    Synthesise(row.subspan(lowStart, static_cast<std::size_t>(LowCount(n))),
               row.subspan(highStart, static_cast<std::size_t>(HighCount(n))), row);
  }
}

// A whole output row of the region at once: `count` columns, one source row per tap.
void LineTransform::FilterColumns(const double* const* sources, const std::vector<double>& taps, double* out,
                                  int count) {
  kernels_.weightedSums(sources, taps.data(), static_cast<int>(taps.size()), out, count);
}

// Columns go a strip at a time, so that the rows of a strip that the taps read stay in the cache.
void LineTransform::AnalyseColumns(const Region& columns, bool swapped) {
  if (columns.length < 2) return;
  PrepareAnalysis(columns.length);
  ForEachStrip(columns, [&](const Region& strip) { AnalyseStrip(strip, swapped); });
}

void LineTransform::SynthesiseColumns(const Region& columns, bool swapped) {
  if (columns.length < 2) return;
  PrepareSynthesis(columns.length);
  ForEachStrip(columns, [&](const Region& strip) { SynthesiseStrip(strip, swapped); });
}

template <typename F>
void LineTransform::ForEachStrip(const Region& columns, F transformStrip) {
  GrowTo(scratch_, static_cast<std::size_t>(columns.length) * kStripColumns);
  for (int x = 0; x < columns.lines; x += kStripColumns) {
    const int width = std::min(kStripColumns, columns.lines - x);
    transformStrip(Region{columns.topLeft + x, columns.stride, columns.length, width});
    for (int r = 0; r < columns.length; ++r) {
      std::copy_n(scratch_.data() + static_cast<std::ptrdiff_t>(r) * width, width, RowOf(columns, r) + x);
    }
  }
}

// Writes the strip's transformed rows to scratch_, `strip.lines` samples a row.
void LineTransform::AnalyseStrip(const Region& strip, bool swapped) {
  const int n = strip.length;
  const int width = strip.lines;
  auto filter = [&](const OffsetFilter& f, int count, int outStart) {
    pointers_.resize(f.taps.size());
    for (int k = 0; k < count; ++k) {
      for (std::size_t t = 0; t < f.taps.size(); ++t) {
        const int extended = 2 * k + f.first + static_cast<int>(t) + padding_;
        pointers_[t] = RowOf(strip, analysisSources_[static_cast<std::size_t>(extended)]);
      }
      FilterColumns(pointers_.data(), f.taps, scratch_.data() + static_cast<std::ptrdiff_t>(outStart + k) * width,
                    width);
    }
  };
  filter(analysisLow_, LowCount(n), swapped ? HighCount(n) : 0);
  filter(analysisHigh_, HighCount(n), swapped ? 0 : LowCount(n));
}

void LineTransform::SynthesiseStrip(const Region& columns, bool swapped) {
  const int n = columns.length;
  const int width = columns.lines;
  const int lowStart = swapped ? HighCount(n) : 0;
  const int highStart = swapped ? 0 : LowCount(n);
  if (zeros_.size() < static_cast<std::size_t>(width)) zeros_.assign(static_cast<std::size_t>(width), 0.0);
  // A tap against a mirrored sample of opposite sign is the negated tap against the sample: the product is the
  // same number.
  auto addTaps = [&](const PhaseTaps& phase, const std::vector<ExtensionSource>& sources, int bandStart, int t) {
    for (std::size_t i = 0; i < phase.taps.size(); ++i) {
      const int k = t - phase.firstU - static_cast<int>(i);
      const ExtensionSource& source = sources[static_cast<std::size_t>(k + padding_)];
      pointers_.push_back(source.sign == 0 ? zeros_.data() : RowOf(columns, bandStart + source.index));
      signedTaps_.push_back(source.sign < 0 ? -phase.taps[i] : phase.taps[i]);
    }
  };
  for (int p = 0; p < 2; ++p) {
    const int count = p == 0 ? LowCount(n) : HighCount(n);
    for (int t = 0; t < count; ++t) {
      pointers_.clear();
      signedTaps_.clear();
      addTaps(lowPhases_[p], lowSources_, lowStart, t);
      addTaps(highPhases_[p], highSources_, highStart, t);
      FilterColumns(pointers_.data(), signedTaps_, scratch_.data() + static_cast<std::ptrdiff_t>(2 * t + p) * width,
                    width);
    }
  }
}

}  // namespace sarn::wsq
