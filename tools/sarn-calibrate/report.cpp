#include "report.h"

#include <algorithm>

namespace sarn::calibrate {

void ScoreTally::Add(int score) {
  score = std::max(score, 0);
  ++bins_[std::min(score / kBinWidth, kBins - 1)];
  ++exact_[std::min<size_t>(size_t(score), exact_.size() - 1)];
  ++count_;
  highest_ = std::max(highest_, score);
  lowest_ = std::min(lowest_, score);
}

double ScoreTally::ShareAtLeast(int score) const {
  if (!count_) return 0.0;
  size_t at = 0;
  for (size_t s = size_t(std::max(score, 0)); s < exact_.size(); ++s) at += exact_[s];
  return double(at) / count_;
}

void ScoreTally::Print(std::FILE* out, const char* title) const {
  std::fprintf(out, "%s: %zu pairs, lowest %d, highest %d\n", title, count_, Lowest(), highest_);
  for (int b = 0; b < kBins; ++b) {
    if (!bins_[b]) continue;
    if (b == kBins - 1)
      std::fprintf(out, "  %4d+     %8zu\n", b * kBinWidth, bins_[b]);
    else
      std::fprintf(out, "  %4d-%-4d %8zu\n", b * kBinWidth, b * kBinWidth + kBinWidth - 1, bins_[b]);
  }
}

void NfiqTally::Add(int nfiq) {
  ++counts_[std::clamp(nfiq, 1, 5)];
  ++count_;
}

double NfiqTally::Mean() const {
  if (!count_) return 0.0;
  double sum = 0;
  for (int n = 1; n <= 5; ++n) sum += double(n) * counts_[n];
  return sum / count_;
}

std::string NfiqTally::Line() const {
  char text[160];
  std::snprintf(text, sizeof text, "mean %.2f  [1] %zu [2] %zu [3] %zu [4] %zu [5] %zu", Mean(), counts_[1],
                counts_[2], counts_[3], counts_[4], counts_[5]);
  return text;
}

void Targets::Check(std::FILE* out, bool met, const std::string& text) {
  std::fprintf(out, "  [%s] %s\n", met ? " ok " : "MISS", text.c_str());
  if (!met) ++missed_;
}

}  // namespace sarn::calibrate
