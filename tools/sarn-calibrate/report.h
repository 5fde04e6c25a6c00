// Score histograms, shares and NFIQ tallies of a calibration run, printed as plain text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace sarn::calibrate {

class ScoreTally {
 public:
  void Add(int score);
  size_t Count() const { return count_; }
  double ShareAtLeast(int score) const;
  double ShareBelow(int score) const { return 1.0 - ShareAtLeast(score); }
  int Highest() const { return highest_; }
  int Lowest() const { return count_ ? lowest_ : 0; }
  void Print(std::FILE* out, const char* title) const;

 private:
  static constexpr int kBinWidth = 5;
  static constexpr int kBins = 40;  // the last bin holds everything from kBins * kBinWidth - kBinWidth up
  std::vector<size_t> bins_ = std::vector<size_t>(kBins);
  std::vector<size_t> exact_ = std::vector<size_t>(1024);
  size_t count_ = 0;
  int highest_ = 0;
  int lowest_ = 1 << 30;
};

class NfiqTally {
 public:
  void Add(int nfiq);
  size_t Count() const { return count_; }
  double Share(int nfiq) const { return count_ ? double(counts_[nfiq]) / count_ : 0.0; }
  double Mean() const;
  std::string Line() const;

 private:
  size_t counts_[6] = {};
  size_t count_ = 0;
};

// Records each target with its outcome; the run fails when any is missed.
class Targets {
 public:
  void Check(std::FILE* out, bool met, const std::string& text);
  bool AllMet() const { return missed_ == 0; }
  int Missed() const { return missed_; }

 private:
  int missed_ = 0;
};

}  // namespace sarn::calibrate
