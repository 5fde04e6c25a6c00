// One level of the two-band filter bank along lines of samples, with symmetric extension at both ends.
// Odd-length filters extend a line about its end samples; even-length filters about the half-sample points
// beyond them. A line of n samples gives ceil(n / 2) lowpass and floor(n / 2) highpass samples. Lines run along
// a row or down the columns of a region; a region's columns are filtered together, a whole row of outputs at a
// time, so the inner loops run over neighbouring samples.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "Filters.h"
#include "Kernels.h"

namespace sarn::wsq {

// Filter taps indexed from `first` (negative indices allowed).
struct OffsetFilter {
  int first = 0;
  std::vector<double> taps;
  int Last() const { return first + static_cast<int>(taps.size()) - 1; }
  double At(int index) const;
};

struct PhaseTaps {
  int firstU = 0;
  std::vector<double> taps;
};

// Where a sample of an extended subband comes from: sample `index` taken with `sign` (+1, -1), or 0 (sign 0).
struct ExtensionSource {
  int index = 0;
  int sign = 0;
};

// A region of a row-major image: `lines` lines of `length` samples. Along rows a line is a row; down columns it is
// a column.
struct Region {
  double* topLeft;
  std::ptrdiff_t stride;
  int length;
  int lines;
};

class LineTransform {
 public:
  static constexpr int kStripColumns = 64;

  explicit LineTransform(const FilterBank& filters, const Kernels& kernels = ChosenKernels());

  static int LowCount(int n) { return (n + 1) / 2; }
  static int HighCount(int n) { return n / 2; }

  // One line; `line` may share storage with `low` and `high` (and the reverse), as it is read first.
  void Analyse(std::span<const double> line, std::span<double> low, std::span<double> high);
  void Synthesise(std::span<const double> low, std::span<const double> high, std::span<double> line);

  // Every row of a region, or every column, in place: lowpass samples first, or highpass first when `swapped`.
  void AnalyseRows(const Region& rows, bool swapped);
  void SynthesiseRows(const Region& rows, bool swapped);
  void AnalyseColumns(const Region& columns, bool swapped);
  void SynthesiseColumns(const Region& columns, bool swapped);

 private:
  std::pair<long long, long long> Mirrors(int n) const;
  void PrepareAnalysis(int n);
  void PrepareSynthesis(int n);
  ExtensionSource Extension(int count, long long doubledPosition, int n, int phase, bool antisymmetric) const;
  template <typename F>
  void ForEachStrip(const Region& columns, F transformStrip);
  void AnalyseStrip(const Region& strip, bool swapped);
  void SynthesiseStrip(const Region& strip, bool swapped);
  void FilterColumns(const double* const* sources, const std::vector<double>& taps, double* out, int count);

  const Kernels& kernels_;
  bool oddFilters_;
  OffsetFilter analysisLow_;
  OffsetFilter analysisHigh_;
  OffsetFilter synthesisLow_;
  OffsetFilter synthesisHigh_;
  PhaseTaps lowPhases_[2];
  PhaseTaps highPhases_[2];
  std::vector<double> phaseTaps_[2];  // lowpass then highpass taps of each output phase
  int padding_;

  // Extension of the line length last prepared.
  int analysisLength_ = -1;
  std::vector<int> analysisSources_;  // extended sample i (from -padding_) -> line sample
  int synthesisLength_ = -1;
  std::vector<ExtensionSource> lowSources_;  // extended subband sample k (from -padding_) -> subband sample
  std::vector<ExtensionSource> highSources_;

  // Working storage, grown as needed and kept.
  std::vector<double> evens_;
  std::vector<double> odds_;
  std::vector<double> extendedLow_;
  std::vector<double> extendedHigh_;
  std::vector<double> phaseSums_[2];
  std::vector<double> scratch_;
  std::vector<double> zeros_;
  std::vector<const double*> pointers_;
  std::vector<double> signedTaps_;
};

}  // namespace sarn::wsq
