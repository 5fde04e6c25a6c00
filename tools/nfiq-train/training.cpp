#include "training.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace sarn::nfiqtrain {
namespace {

constexpr double kForegroundMargin = 0.9;  // share of the least usable foreground still rated
constexpr double kMeanLevelMargin = 0.1;   // levels below the least usable mean level still rated

// The least foreground and mean level of the usable impressions (utility class 4 or better), with a margin.
void SetSupport(const std::vector<Sample>& samples, const UtilityBounds& bounds, nbis::nfiq::NfiqModel& model) {
  double foreground = 1e300, level = 1e300;
  for (const Sample& s : samples)
    if (s.rated && UtilityClass(s.utility, bounds) <= 4) {
      const nbis::nfiq::FeatureVector v = nbis::nfiq::ToVector(s.features);
      foreground = std::min(foreground, v[nbis::nfiq::kForegroundFeature]);
      level = std::min(level, nbis::nfiq::MeanLevel(v));
    }
  model.leastForeground = foreground < 1e300 ? kForegroundMargin * foreground : 0.0;
  model.leastMeanLevel = level < 1e300 ? std::max(level - kMeanLevelMargin, 0.0) : 0.0;
}

// The realistic impressions, when the set has any: the classes take NIST's shares on them.
std::vector<Sample> ShareReference(const std::vector<Sample>& samples) {
  std::vector<Sample> realistic;
  for (const Sample& s : samples)
    if (s.family == Family::Realistic) realistic.push_back(s);
  return realistic.empty() ? samples : realistic;
}

// Class bounds on the latent that give the NFIQ classes NIST's shares on the reference impressions; the images
// rated 5 before the model count among the worst.
void SetClassBounds(const std::vector<Sample>& reference, nbis::nfiq::NfiqModel& model) {
  std::vector<double> latents;
  for (const Sample& s : reference) {
    const nbis::nfiq::FeatureVector v = nbis::nfiq::ToVector(s.features);
    const bool modelled = s.rated && nbis::nfiq::WithinSupport(v, model);
    latents.push_back(modelled ? nbis::nfiq::Latent(v, model) : -std::numeric_limits<double>::infinity());
  }
  model.classBounds = LatentBoundsForShares(std::move(latents), kClassShares, model.bounds);
}

}  // namespace

TrainingRun Train(const TrainingPlan& plan, const calibrate::ImageSource& source) {
  TrainingRun run;
  run.training = BuildSet(plan.set, source);
  if (plan.heldOutFingers + plan.heldOutRealisticFingers > 0) {
    SetPlan heldOut = plan.set;
    heldOut.heldOut = true;
    heldOut.fingers = plan.heldOutFingers;
    heldOut.realisticFingers = plan.heldOutRealisticFingers;
    run.heldOut = BuildSet(heldOut, source);
  }
  // Both sets are normalised alike, by the training set's impostors.
  const ImpostorDistribution impostors = PooledImpostors(run.training);
  SetUtilities(impostors, run.training);
  SetUtilities(impostors, run.heldOut);
  const std::vector<Sample> reference = ShareReference(run.training);
  std::vector<double> utilities;
  for (const Sample& s : reference) utilities.push_back(s.utility);
  run.bounds = BoundsForShares(utilities, kClassShares);
  // The model sees only what it will be asked to rate; the rest is NFIQ 5 before it.
  std::vector<nbis::nfiq::FeatureVector> features;
  std::vector<int> labels;
  for (const Sample& s : run.training)
    if (s.rated) {
      features.push_back(nbis::nfiq::ToVector(s.features));
      labels.push_back(UtilityClass(s.utility, run.bounds));
    }
  run.model = FitModel(features, labels, plan.fit);
  SetSupport(run.training, run.bounds, run.model);
  SetClassBounds(reference, run.model);
  return run;
}

}  // namespace sarn::nfiqtrain
