#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ordinal_fit.h"

namespace sarn::nfiqtrain {
namespace {

using nbis::nfiq::FeatureVector;
using nbis::nfiq::kFirstLevelFeature;
using nbis::nfiq::kFirstReliableFeature;
using nbis::nfiq::kForegroundFeature;
using nbis::nfiq::kMinutiaeFeature;
using nbis::nfiq::NfiqModel;

struct Data {
  std::vector<FeatureVector> features;
  std::vector<int> labels;
};

// Labels from a hidden quality q: more foreground and reliable minutiae and better levels with higher q, except
// where `foregroundAgainst` turns the foreground against it.
Data MakeData(int count, bool foregroundAgainst, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::normal_distribution<double> jitter(0, 0.05);
  Data d;
  for (int i = 0; i < count; ++i) {
    const double q = unit(random);
    FeatureVector f{};
    f[kForegroundFeature] = 1000 + 800 * (foregroundAgainst ? 1 - q : q) + 100 * jitter(random);
    f[kMinutiaeFeature] = 40 + 20 * unit(random);
    for (int k = 0; k < 5; ++k) f[kFirstReliableFeature + k] = std::max(0.0, 30 * q - 5 * k + 20 * jitter(random));
    const double good = std::clamp(q + jitter(random), 0.0, 1.0);
    f[kFirstLevelFeature + 0] = 0.1 * (1 - good);
    f[kFirstLevelFeature + 1] = 0.2 * (1 - good);
    f[kFirstLevelFeature + 2] = 0.7 * (1 - good);
    f[kFirstLevelFeature + 3] = good;
    d.features.push_back(f);
    d.labels.push_back(q > 0.7 ? 1 : q > 0.35 ? 2 : q > 0.1 ? 3 : q > 0.05 ? 4 : 5);
  }
  return d;
}

double Agreement(const NfiqModel& model, const Data& d) {
  int hit = 0;
  for (size_t i = 0; i < d.features.size(); ++i)
    hit += nbis::nfiq::Rate(nbis::nfiq::Latent(d.features[i], model), model).nfiq == d.labels[i];
  return double(hit) / d.features.size();
}

bool MonotoneWeights(const NfiqModel& m) {
  bool ok = m.weight[kForegroundFeature] >= 0;
  for (int k = 0; k < 5; ++k) ok = ok && m.weight[kFirstReliableFeature + k] >= 0;
  for (int k = 1; k < 4; ++k)
    ok = ok && m.weight[kFirstLevelFeature + k] / m.deviation[kFirstLevelFeature + k] >=
                   m.weight[kFirstLevelFeature + k - 1] / m.deviation[kFirstLevelFeature + k - 1] - 1e-12;
  return ok;
}

TEST(OrdinalFit, LearnsOrderedClassesFromFeatures) {
  Data train = MakeData(2000, false, 1), test = MakeData(1000, false, 2);
  FitOptions options;
  options.iterations = 1500;
  NfiqModel model = FitModel(train.features, train.labels, options);
  EXPECT_GT(Agreement(model, test), 0.8);
  EXPECT_TRUE(MonotoneWeights(model));
  for (int k = 1; k < 4; ++k) EXPECT_LT(model.bounds[k], model.bounds[k - 1]);
  // Training lowers the loss from the start (all weights zero, bounds at the label shares).
  NfiqModel start = model;
  start.weight = {};
  EXPECT_LT(MeanLoss(model, test.features, test.labels), MeanLoss(start, test.features, test.labels));
}

TEST(OrdinalFit, KeepsTheMonotoneSideWhenTheDataPullAway) {
  Data train = MakeData(1500, true, 3);
  FitOptions options;
  options.iterations = 800;
  NfiqModel model = FitModel(train.features, train.labels, options);
  EXPECT_TRUE(MonotoneWeights(model));
  EXPECT_NEAR(model.weight[kForegroundFeature], 0.0, 1e-12);
}

struct ProjectionCase {
  const char* name;
  std::array<double, 4> levels;    // weights on the level shares, deviations all 1
  std::array<double, 4> expected;  // after projection
};

TEST(OrdinalFit, ProjectionOrdersTheLevelWeights) {
  const ProjectionCase cases[] = {
      {"ordered stays", {-1, 0, 0.5, 2}, {-1, 0, 0.5, 2}},
      {"one violation pools", {0, 2, 1, 3}, {0, 1.5, 1.5, 3}},
      {"all reversed pool to the mean", {3, 2, 1, 0}, {1.5, 1.5, 1.5, 1.5}},
      {"chain of violations", {1, 0, 2, -2}, {0.25, 0.25, 0.25, 0.25}},
  };
  for (const ProjectionCase& c : cases) {
    NfiqModel m;
    m.deviation.fill(1.0);
    m.weight[kForegroundFeature] = -0.5;
    m.weight[kMinutiaeFeature] = -0.7;  // no order: left alone
    m.weight[kFirstReliableFeature] = -0.1;
    m.weight[kFirstReliableFeature + 1] = 0.3;
    for (int k = 0; k < 4; ++k) m.weight[kFirstLevelFeature + k] = c.levels[k];
    ProjectToMonotone(m);
    EXPECT_EQ(m.weight[kForegroundFeature], 0.0) << c.name;
    EXPECT_EQ(m.weight[kMinutiaeFeature], -0.7) << c.name;
    EXPECT_EQ(m.weight[kFirstReliableFeature], 0.0) << c.name;
    EXPECT_EQ(m.weight[kFirstReliableFeature + 1], 0.3) << c.name;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.weight[kFirstLevelFeature + k], c.expected[k], 1e-12) << c.name;
  }
}

TEST(OrdinalFit, ProjectionOrdersRawWeightsNotNormalisedOnes) {
  // z-weights 1, 1 on deviations 1 and 4 are raw weights 1 and 0.25: out of order.
  NfiqModel m;
  m.deviation.fill(1.0);
  m.deviation[kFirstLevelFeature + 2] = 1.0;
  m.deviation[kFirstLevelFeature + 3] = 4.0;
  m.weight[kFirstLevelFeature + 2] = 1.0;
  m.weight[kFirstLevelFeature + 3] = 1.0;
  ProjectToMonotone(m);
  EXPECT_TRUE(MonotoneWeights(m));
}

}  // namespace
}  // namespace sarn::nfiqtrain
