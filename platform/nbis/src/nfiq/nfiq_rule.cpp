#include "nfiq/nfiq_rule.h"

#include <algorithm>
#include <cmath>

namespace sarn::nbis::nfiq {
namespace {

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

}  // namespace

NfiqFeatures MeasureFeatures(std::span<const int> qualityCells, std::span<const double> reliabilities) {
  NfiqFeatures f;
  std::array<int, 4> levels{};
  for (int q : qualityCells)
    if (q >= 1 && q <= 4) ++levels[q - 1], ++f.foregroundBlocks;
  for (int k = 0; k < 4 && f.foregroundBlocks > 0; ++k) f.levelShares[k] = double(levels[k]) / f.foregroundBlocks;
  f.minutiae = int(reliabilities.size());
  for (double r : reliabilities)
    for (size_t k = 0; k < kReliabilityThresholds.size(); ++k)
      if (r > kReliabilityThresholds[k]) ++f.reliableAbove[k];
  return f;
}

NfiqFeatures MeasureFeatures(const detect::Detection& detection) {
  std::vector<double> reliabilities;
  reliabilities.reserve(detection.minutiae.size());
  for (const core::Minutia& m : detection.minutiae) reliabilities.push_back(m.reliability);
  return MeasureFeatures(detection.maps.quality.cells, reliabilities);
}

bool TooPoorToRate(const NfiqFeatures& f) { return f.minutiae <= kFewestMinutiae || f.foregroundBlocks <= 0; }

FeatureVector ToVector(const NfiqFeatures& f) {
  FeatureVector v{};
  v[kForegroundFeature] = std::max(f.foregroundBlocks, 0);
  v[kMinutiaeFeature] = std::max(f.minutiae, 0);
  for (int k = 0; k < 5; ++k) v[kFirstReliableFeature + k] = std::max(f.reliableAbove[k], 0);
  for (int k = 0; k < 4; ++k) v[kFirstLevelFeature + k] = std::clamp(f.levelShares[k], 0.0, 1.0);
  return v;
}

double MeanLevel(const FeatureVector& features) {
  double level = 0;
  for (int k = 0; k < 4; ++k) level += (k + 1) * features[kFirstLevelFeature + k];
  return level;
}

bool WithinSupport(const FeatureVector& features, const NfiqModel& model) {
  return features[kForegroundFeature] >= model.leastForeground && MeanLevel(features) >= model.leastMeanLevel;
}

double Latent(const FeatureVector& features, const NfiqModel& model) {
  double latent = 0;
  for (int i = 0; i < kFeatureCount; ++i)
    latent += model.weight[i] * (features[i] - model.mean[i]) / model.deviation[i];
  return latent;
}

std::array<double, 5> ClassProbabilities(double latent, const NfiqModel& model) {
  std::array<double, 5> p{};
  double atMost = 0;  // probability of this class or a better one
  for (int k = 0; k < 4; ++k) {
    double next = std::max(Logistic(latent - model.bounds[k]), atMost);
    p[k] = next - atMost;
    atMost = next;
  }
  p[4] = 1.0 - atMost;
  return p;
}

std::array<double, 5> ClassProbabilities(const NfiqFeatures& features, const NfiqModel& model) {
  const FeatureVector v = ToVector(features);
  if (!WithinSupport(v, model)) return {0, 0, 0, 0, 1};
  return ClassProbabilities(Latent(v, model), model);
}

NfiqValue Rate(double latent, const NfiqModel& model) {
  NfiqValue v;
  v.nfiq = 5;
  for (int k = 0; k < 4; ++k)
    if (latent >= model.classBounds[k]) {
      v.nfiq = k + 1;
      break;
    }
  v.confidence = std::clamp(ClassProbabilities(latent, model)[v.nfiq - 1], 0.0, 1.0);
  return v;
}

NfiqValue RateFeatures(const NfiqFeatures& features, const NfiqModel& model) {
  const FeatureVector v = ToVector(features);
  if (!WithinSupport(v, model)) return NfiqValue{5, 1.0};
  return Rate(Latent(v, model), model);
}

NfiqValue RateFeatures(const NfiqFeatures& features) { return RateFeatures(features, kTrainedModel); }

}  // namespace sarn::nbis::nfiq
