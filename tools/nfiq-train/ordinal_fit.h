// Fits the NFIQ model: a cumulative logistic (proportional odds) model on z-normalised features, by projected
// gradient steps that keep every weight with an order on its monotone side.
#pragma once

#include <vector>

#include "nfiq/nfiq_rule.h"

namespace sarn::nfiqtrain {

struct FitOptions {
  int iterations = 4000;
  double step = 0.02;
  double ridge = 1e-3;  // weight decay on the weights
};

// labels 1..5, one per feature vector. The class bounds are the probability bounds (the median class).
nbis::nfiq::NfiqModel FitModel(const std::vector<nbis::nfiq::FeatureVector>& features, const std::vector<int>& labels,
                               const FitOptions& options = {});

// Moves the weights to the nearest ones (in z-space) whose raw-feature weights are non-negative on the foreground
// and the reliable counts and non-decreasing over the quality levels 1..4.
void ProjectToMonotone(nbis::nfiq::NfiqModel& model);

// Negative log-likelihood per sample of the labels under the model.
double MeanLoss(const nbis::nfiq::NfiqModel& model, const std::vector<nbis::nfiq::FeatureVector>& features,
                const std::vector<int>& labels);

}  // namespace sarn::nfiqtrain
