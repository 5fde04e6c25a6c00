#include <gtest/gtest.h>

#include "evaluation.h"
#include "model_source.h"
#include "training.h"

namespace sarn::nfiqtrain {
namespace {

TrainingPlan ReducedPlan(uint64_t seed) {
  TrainingPlan plan;
  plan.set.seed = seed;
  plan.set.fingers = 2;
  plan.set.realisticFingers = 2;
  plan.set.references = 2;
  plan.set.probes = 2;
  plan.set.impostorFingers = 2;
  plan.set.genuineShare = 0.4;
  plan.set.threads = 4;  // threads finish in any order: the file must not depend on it
  plan.fit.iterations = 200;
  return plan;
}

std::string TrainedSource(const TrainingPlan& plan, const calibrate::ImageSource& source) {
  return ModelSource(Train(plan, source).model, {"reduced"});
}

TEST(Training, SameSeedGivesTheSameFile) {
  auto source = calibrate::MakeFingerSource();
  const std::string first = TrainedSource(ReducedPlan(5), *source);
  const std::string second = TrainedSource(ReducedPlan(5), *source);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, TrainedSource(ReducedPlan(6), *source));
}

TEST(Training, ScoresEveryImpressionAgainstItsFingersOtherReferences) {
  auto source = calibrate::MakeFingerSource();
  TrainingPlan plan = ReducedPlan(5);
  plan.heldOutFingers = 2;
  plan.heldOutRealisticFingers = 2;
  TrainingRun run = Train(plan, *source);
  ASSERT_EQ(run.training.size(), 4u * 4u);
  ASSERT_EQ(run.heldOut.size(), 4u * 4u);
  int degraded = 0, realistic = 0;
  for (const Sample& s : run.training) {
    EXPECT_EQ(s.genuine.size(), s.impression < 2 ? 1u : 2u) << s.finger << "/" << s.impression;
    // The realistic fingers follow the others, every impression of them realistic.
    EXPECT_EQ(s.family == Family::Realistic, s.finger >= 2) << s.finger << "/" << s.impression;
    if (s.impression < 2 && s.finger < 2) {
      EXPECT_EQ(s.family, Family::Genuine) << s.finger << "/" << s.impression;
    }
    degraded += s.family != Family::Genuine && s.family != Family::Realistic;
    realistic += s.family == Family::Realistic;
  }
  EXPECT_GT(degraded, 0);
  EXPECT_EQ(realistic, 2 * 4);
  // The references of a finger are undegraded impressions of it: they match each other well.
  EXPECT_GE(run.training[0].genuine[0], kMatchScore);
  // The held-out fingers are other fingers than the training ones.
  EXPECT_NE(run.training[0].features.minutiae * 1000 + run.training[0].features.foregroundBlocks,
            run.heldOut[0].features.minutiae * 1000 + run.heldOut[0].features.foregroundBlocks);
}

}  // namespace
}  // namespace sarn::nfiqtrain
