// How well a model's NFIQ predicts the utility class, and how matching fares in each NFIQ class.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

#include "nfiq/nfiq_rule.h"
#include "training_set.h"
#include "utility_classes.h"

namespace sarn::nfiqtrain {

inline constexpr int kMatchScore = 35;

struct Evaluation {
  std::array<std::array<int, 5>, 5> table{};  // [utility class - 1][NFIQ - 1]
  std::array<double, 5> genuineSum{}, pairs{}, failures{};  // per NFIQ: genuine scores, pairs, pairs below 35
  int count = 0;
  double Exact() const;
  double WithinOne() const;
  double ShareOfNfiq(int nfiq) const;
  double ShareOfClass(int utilityClass) const;
  double MeanGenuine(int nfiq) const;
  double FailureRate(int nfiq) const;
  // Mean genuine score falls and failure rate at 35 rises over the NFIQ classes that occur.
  bool Monotone() const;
};

// NFIQ of a sample as the kit gives it: 5 for images too poor to rate, the model's class otherwise.
int PredictedNfiq(const Sample& sample, const nbis::nfiq::NfiqModel& model);

Evaluation Evaluate(const std::vector<Sample>& samples, const UtilityBounds& bounds,
                    const nbis::nfiq::NfiqModel& model);

void Print(std::FILE* out, const char* title, const Evaluation& e);

}  // namespace sarn::nfiqtrain
