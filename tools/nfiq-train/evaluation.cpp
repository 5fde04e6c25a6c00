#include "evaluation.h"

#include <cstdlib>

namespace sarn::nfiqtrain {

double Evaluation::Exact() const {
  int hit = 0;
  for (int k = 0; k < 5; ++k) hit += table[k][k];
  return count ? double(hit) / count : 0.0;
}

double Evaluation::WithinOne() const {
  int hit = 0;
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b)
      if (std::abs(a - b) <= 1) hit += table[a][b];
  return count ? double(hit) / count : 0.0;
}

double Evaluation::ShareOfNfiq(int nfiq) const {
  int n = 0;
  for (int a = 0; a < 5; ++a) n += table[a][nfiq - 1];
  return count ? double(n) / count : 0.0;
}

double Evaluation::ShareOfClass(int utilityClass) const {
  int n = 0;
  for (int b = 0; b < 5; ++b) n += table[utilityClass - 1][b];
  return count ? double(n) / count : 0.0;
}

double Evaluation::MeanGenuine(int nfiq) const {
  return pairs[nfiq - 1] ? genuineSum[nfiq - 1] / pairs[nfiq - 1] : 0.0;
}

double Evaluation::FailureRate(int nfiq) const {
  return pairs[nfiq - 1] ? failures[nfiq - 1] / pairs[nfiq - 1] : 0.0;
}

bool Evaluation::Monotone() const {
  int previous = 0;
  for (int q = 1; q <= 5; ++q) {
    if (!pairs[q - 1]) continue;
    if (previous && (MeanGenuine(q) > MeanGenuine(previous) || FailureRate(q) < FailureRate(previous))) return false;
    previous = q;
  }
  return true;
}

int PredictedNfiq(const Sample& sample, const nbis::nfiq::NfiqModel& model) {
  return sample.rated ? nbis::nfiq::RateFeatures(sample.features, model).nfiq : 5;
}

Evaluation Evaluate(const std::vector<Sample>& samples, const UtilityBounds& bounds,
                    const nbis::nfiq::NfiqModel& model) {
  Evaluation e;
  for (const Sample& s : samples) {
    const int nfiq = PredictedNfiq(s, model);
    ++e.table[UtilityClass(s.utility, bounds) - 1][nfiq - 1];
    ++e.count;
    for (int g : s.genuine) {
      e.genuineSum[nfiq - 1] += g;
      e.pairs[nfiq - 1] += 1;
      if (g < kMatchScore) e.failures[nfiq - 1] += 1;
    }
  }
  return e;
}

void Print(std::FILE* out, const char* title, const Evaluation& e) {
  std::fprintf(out, "%s: %d impressions; NFIQ equals the utility class on %.1f %%, within one on %.1f %%\n", title,
               e.count, 100 * e.Exact(), 100 * e.WithinOne());
  std::fprintf(out, "  class \\ NFIQ      1      2      3      4      5   class share\n");
  for (int a = 0; a < 5; ++a) {
    std::fprintf(out, "  %d            ", a + 1);
    for (int b = 0; b < 5; ++b) std::fprintf(out, " %6d", e.table[a][b]);
    std::fprintf(out, "   %5.1f %%\n", 100 * e.ShareOfClass(a + 1));
  }
  std::fprintf(out, "  NFIQ share   ");
  for (int b = 0; b < 5; ++b) std::fprintf(out, " %5.1f%%", 100 * e.ShareOfNfiq(b + 1));
  std::fprintf(out, "\n  mean genuine ");
  for (int b = 0; b < 5; ++b) std::fprintf(out, " %6.1f", e.MeanGenuine(b + 1));
  std::fprintf(out, "\n  fail < %d    ", kMatchScore);
  for (int b = 0; b < 5; ++b) std::fprintf(out, " %5.1f%%", 100 * e.FailureRate(b + 1));
  std::fprintf(out, "\n  genuine score falls and failure rate rises with NFIQ: %s\n", e.Monotone() ? "yes" : "NO");
}

}  // namespace sarn::nfiqtrain
