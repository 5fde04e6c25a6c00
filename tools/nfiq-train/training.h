// One training run: the training set, its utility classes, the fitted model, and a held-out set to judge it on.
#pragma once

#include <string>
#include <vector>

#include "ordinal_fit.h"
#include "training_set.h"
#include "utility_classes.h"

namespace sarn::nfiqtrain {

struct TrainingPlan {
  SetPlan set;             // the training fingers
  int heldOutFingers = 0;  // fingers of the held-out set, planned like the training set
  int heldOutRealisticFingers = 0;
  FitOptions fit;
};

// Utility bounds give the utility classes NIST's shares on the realistic impressions of the training set (on the
// whole set when it has none); the NFIQ class bounds give the model's classes the same shares there.
struct TrainingRun {
  nbis::nfiq::NfiqModel model;
  UtilityBounds bounds{};
  std::vector<Sample> training;
  std::vector<Sample> heldOut;
};

TrainingRun Train(const TrainingPlan& plan, const calibrate::ImageSource& source);

}  // namespace sarn::nfiqtrain
