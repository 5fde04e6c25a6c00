#include "ordinal_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sarn::nfiqtrain {
namespace {

using nbis::nfiq::FeatureVector;
using nbis::nfiq::kFeatureCount;
using nbis::nfiq::NfiqModel;

constexpr double kSmallestDeviation = 1e-6;
constexpr double kSmallestProbability = 1e-12;
constexpr double kBoundGap = 1e-3;
constexpr double kAdamBeta1 = 0.9, kAdamBeta2 = 0.999, kAdamEpsilon = 1e-8;
constexpr int kParameters = kFeatureCount + 4;

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

void MeasureNormalisation(const std::vector<FeatureVector>& features, NfiqModel& model) {
  const double n = double(std::max<size_t>(features.size(), 1));
  for (int i = 0; i < kFeatureCount; ++i) {
    double sum = 0, squares = 0;
    for (const FeatureVector& f : features) sum += f[i];
    model.mean[i] = sum / n;
    for (const FeatureVector& f : features) squares += (f[i] - model.mean[i]) * (f[i] - model.mean[i]);
    model.deviation[i] = std::max(std::sqrt(squares / n), kSmallestDeviation);
  }
}

// Bounds where a zero latent gives the labels' cumulative shares.
void StartBounds(const std::vector<int>& labels, NfiqModel& model) {
  std::array<double, 5> counts{};
  for (int label : labels) counts[std::clamp(label, 1, 5) - 1] += 1;
  double cumulative = 0, n = std::max<double>(double(labels.size()), 1);
  for (int k = 0; k < 4; ++k) {
    cumulative += counts[k];
    double share = std::clamp((cumulative + 0.5) / (n + 1.0), 1e-4, 1 - 1e-4);
    model.bounds[k] = -std::log(share / (1 - share));
  }
  for (int k = 1; k < 4; ++k) model.bounds[k] = std::min(model.bounds[k], model.bounds[k - 1] - kBoundGap);
}

// Weighted isotonic (non-decreasing) regression by pooling adjacent violators.
void PoolAdjacentViolators(std::vector<double>& values, const std::vector<double>& weights) {
  struct Block {
    double value, weight;
    int size;
  };
  std::vector<Block> blocks;
  for (size_t i = 0; i < values.size(); ++i) {
    blocks.push_back({values[i], weights[i], 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].value > blocks.back().value) {
      Block last = blocks.back();
      blocks.pop_back();
      Block& prev = blocks.back();
      prev.value = (prev.value * prev.weight + last.value * last.weight) / (prev.weight + last.weight);
      prev.weight += last.weight;
      prev.size += last.size;
    }
  }
  size_t at = 0;
  for (const Block& b : blocks)
    for (int k = 0; k < b.size; ++k) values[at++] = b.value;
}

// Gradient of the mean loss over the weights and the bounds.
std::array<double, kParameters> Gradient(const NfiqModel& model, const std::vector<FeatureVector>& z,
                                         const std::vector<int>& labels, double ridge) {
  std::array<double, kParameters> g{};
  for (size_t s = 0; s < z.size(); ++s) {
    double latent = 0;
    for (int i = 0; i < kFeatureCount; ++i) latent += model.weight[i] * z[s][i];
    const int y = labels[s];
    const double upper = y <= 4 ? Logistic(latent - model.bounds[y - 1]) : 1.0;
    const double lower = y >= 2 ? Logistic(latent - model.bounds[y - 2]) : 0.0;
    const double p = std::max(upper - lower, kSmallestProbability);
    const double du = upper * (1 - upper), dl = lower * (1 - lower);
    const double dLatent = -(du - dl) / p;
    for (int i = 0; i < kFeatureCount; ++i) g[i] += dLatent * z[s][i];
    if (y <= 4) g[kFeatureCount + y - 1] += du / p;
    if (y >= 2) g[kFeatureCount + y - 2] -= dl / p;
  }
  const double n = double(std::max<size_t>(z.size(), 1));
  for (double& v : g) v /= n;
  for (int i = 0; i < kFeatureCount; ++i) g[i] += ridge * model.weight[i];
  return g;
}

void KeepBoundsOrdered(NfiqModel& model) {
  for (int k = 1; k < 4; ++k) model.bounds[k] = std::min(model.bounds[k], model.bounds[k - 1] - kBoundGap);
}

}  // namespace

void ProjectToMonotone(NfiqModel& model) {
  using namespace nbis::nfiq;
  model.weight[kForegroundFeature] = std::max(model.weight[kForegroundFeature], 0.0);
  for (int k = 0; k < 5; ++k)
    model.weight[kFirstReliableFeature + k] = std::max(model.weight[kFirstReliableFeature + k], 0.0);
  std::vector<double> raw(4), weights(4);
  for (int k = 0; k < 4; ++k) {
    const double d = model.deviation[kFirstLevelFeature + k];
    raw[k] = model.weight[kFirstLevelFeature + k] / d;
    weights[k] = d * d;
  }
  PoolAdjacentViolators(raw, weights);
  for (int k = 0; k < 4; ++k) model.weight[kFirstLevelFeature + k] = raw[k] * model.deviation[kFirstLevelFeature + k];
}

double MeanLoss(const NfiqModel& model, const std::vector<FeatureVector>& features, const std::vector<int>& labels) {
  double loss = 0;
  for (size_t s = 0; s < features.size(); ++s) {
    auto p = nbis::nfiq::ClassProbabilities(nbis::nfiq::Latent(features[s], model), model);
    loss -= std::log(std::max(p[labels[s] - 1], kSmallestProbability));
  }
  return features.empty() ? 0.0 : loss / double(features.size());
}

NfiqModel FitModel(const std::vector<FeatureVector>& features, const std::vector<int>& labels,
                   const FitOptions& options) {
  NfiqModel model;
  MeasureNormalisation(features, model);
  StartBounds(labels, model);
  std::vector<FeatureVector> z(features.size());
  for (size_t s = 0; s < features.size(); ++s)
    for (int i = 0; i < kFeatureCount; ++i) z[s][i] = (features[s][i] - model.mean[i]) / model.deviation[i];
  std::array<double, kParameters> first{}, second{};
  for (int t = 1; t <= options.iterations; ++t) {
    std::array<double, kParameters> g = Gradient(model, z, labels, options.ridge);
    const double correction1 = 1 - std::pow(kAdamBeta1, t), correction2 = 1 - std::pow(kAdamBeta2, t);
    for (int j = 0; j < kParameters; ++j) {
      first[j] = kAdamBeta1 * first[j] + (1 - kAdamBeta1) * g[j];
      second[j] = kAdamBeta2 * second[j] + (1 - kAdamBeta2) * g[j] * g[j];
      double move = options.step * (first[j] / correction1) / (std::sqrt(second[j] / correction2) + kAdamEpsilon);
      (j < kFeatureCount ? model.weight[j] : model.bounds[j - kFeatureCount]) -= move;
    }
    ProjectToMonotone(model);
    KeepBoundsOrdered(model);
  }
  model.classBounds = model.bounds;
  return model;
}

}  // namespace sarn::nfiqtrain
