// One level of the two-band filter bank along a line of samples, with symmetric extension at both ends.
// Odd-length filters extend the line about its end samples; even-length filters about the half-sample points
// beyond them. A line of n samples gives ceil(n / 2) lowpass and floor(n / 2) highpass samples.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "Filters.h"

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

class LineTransform {
 public:
  explicit LineTransform(const FilterBank& filters);

  static int LowCount(int n) { return (n + 1) / 2; }
  static int HighCount(int n) { return n / 2; }

  void Analyse(std::span<const double> line, std::span<double> low, std::span<double> high);
  void Synthesise(std::span<const double> low, std::span<const double> high, std::span<double> line);

 private:
  std::pair<long long, long long> Mirrors(int n) const;
  double ExtendedSample(std::span<const double> values, long long doubledPosition, long long leftMirror,
                        long long rightMirror, int phase, bool antisymmetric) const;

  bool oddFilters_;
  OffsetFilter analysisLow_;
  OffsetFilter analysisHigh_;
  OffsetFilter synthesisLow_;
  OffsetFilter synthesisHigh_;
  PhaseTaps lowPhases_[2];
  PhaseTaps highPhases_[2];
  int padding_;
  std::vector<double> extended_;
  std::vector<double> evens_;
  std::vector<double> odds_;
  std::vector<double> extendedLow_;
  std::vector<double> extendedHigh_;
  std::vector<double> phaseSums_[2];
};

}  // namespace sarn::wsq
