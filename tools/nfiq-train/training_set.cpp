#include "training_set.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <span>

#include "genuine_spec.h"
#include "parallel.h"
#include "pipeline.h"
#include "seeds.h"
#include "suite.h"

namespace sarn::nfiqtrain {
namespace {

using calibrate::ImpressionSpec;
using calibrate::MixSeed;
using calibrate::UnitOf;
using calibrate::XytList;

constexpr int kTrainingFingerBase = 10'000'000;  // clear of the calibration suites' fingers 0..
constexpr int kHeldOutFingerBase = 20'000'000;
constexpr int kFingersPerSeed = 100'000;
constexpr int kSeedSlots = 997;
constexpr double kSmallestDeviation = 1.0;  // impostor scores are integers

struct Entry {
  Sample sample;
  XytList list;
};

int FingerId(const SetPlan& plan, int finger) {
  int base = plan.heldOut ? kHeldOutFingerBase : kTrainingFingerBase;
  return base + int(plan.seed % kSeedSlots) * kFingersPerSeed + finger;
}

double Along(const std::vector<double>& series, double t) {
  return series.empty() ? 0.0 : series.front() + t * (series.back() - series.front());
}

bool IsRealistic(const SetPlan& plan, int finger) { return finger >= plan.fingers; }

// The fingers of the set whose impressions are alike: impostors are taken among them.
struct FingerGroup {
  int first = 0, count = 0;
};

FingerGroup GroupOf(const SetPlan& plan, int finger) {
  return IsRealistic(plan, finger) ? FingerGroup{plan.fingers, plan.realisticFingers} : FingerGroup{0, plan.fingers};
}

ImpressionSpec RealisticImpression(const SetPlan& plan, int finger, int impression, Sample& sample) {
  const calibrate::SensorSize size =
      calibrate::kRealisticSizes[size_t(finger - plan.fingers) % std::size(calibrate::kRealisticSizes)];
  ImpressionSpec spec;
  spec.finger = FingerId(plan, finger);
  spec.impression = impression;
  spec.realistic = true;
  spec.width = size.width, spec.height = size.height;
  sample.finger = finger;
  sample.impression = impression;
  sample.family = Family::Realistic;
  return spec;
}

// Family and level of an impression, and the ImpressionSpec that renders it.
ImpressionSpec PlanImpression(const SetPlan& plan, const calibrate::SeriesLevels& series, int finger,
                              int impression, Sample& sample) {
  if (IsRealistic(plan, finger)) return RealisticImpression(plan, finger, impression, sample);
  const uint64_t setSeed = MixSeed(plan.seed, plan.heldOut ? 2 : 1);
  ImpressionSpec spec = calibrate::GenuineSpec(setSeed, FingerId(plan, finger), impression);
  sample.finger = finger;
  sample.impression = impression;
  const uint64_t draw = MixSeed(MixSeed(setSeed, uint64_t(FingerId(plan, finger))), uint64_t(impression) + 1000);
  if (impression < plan.references || plan.degradations.empty()) return spec;
  const double pick = UnitOf(MixSeed(draw, 1));
  if (pick < plan.genuineShare) return spec;
  const double slot = (pick - plan.genuineShare) / (1.0 - plan.genuineShare);
  sample.family = plan.degradations[std::min(size_t(slot * plan.degradations.size()), plan.degradations.size() - 1)];
  const bool tail = UnitOf(MixSeed(draw, 3)) < plan.tailShare;
  const double t = UnitOf(MixSeed(draw, 2)) * (tail ? 1.0 : plan.mildReach);
  // As the calibration series take them: the finger's centred first impression, degraded.
  spec = ImpressionSpec{};
  spec.finger = FingerId(plan, finger);
  spec.degraded = true;
  spec.noise = 0, spec.blur = 0, spec.contact = 1.0;
  if (sample.family == Family::Noise) spec.noise = sample.level = Along(series.noise, t);
  if (sample.family == Family::Blur) spec.blur = sample.level = Along(series.blur, t);
  if (sample.family == Family::Contact) spec.contact = sample.level = Along(series.contact, t);
  return spec;
}

// One detection, with the detector's defaults, gives both NFIQ's features and the matcher's list.
void Extract(fpgen::GreyImage image, Entry& entry) {
  nbis::DetectorOutputs d;
  if (calibrate::Detect(image, d) != 0 || !d.minutiae || !d.Quality()) return;
  std::vector<double> reliabilities;
  for (int i = 0; i < d.minutiae->num; ++i) reliabilities.push_back(d.minutiae->list[i]->reliability);
  entry.sample.features =
      nbis::nfiq::MeasureFeatures(std::span<const int>(d.Quality(), size_t(d.mapW) * size_t(d.mapH)), reliabilities);
  entry.sample.rated = !nbis::nfiq::TooPoorToRate(entry.sample.features);
  entry.list = calibrate::MatcherList(*d.minutiae);
}

int ScoreAgainst(xyt_struct* probe, int length, const Entry& gallery) {
  return calibrate::Score(probe, length, gallery.list.get());
}

void ScoreSample(const SetPlan& plan, std::vector<std::vector<Entry>>& fingers, Entry& entry) {
  Sample& s = entry.sample;
  xyt_struct* probe = entry.list.get();
  const int length = probe ? bozorth_probe_init(probe) : 0;
  for (int r = 0; r < plan.references; ++r)
    if (r != s.impression) s.genuine.push_back(ScoreAgainst(probe, length, fingers[s.finger][r]));
  double sum = 0, squares = 0;
  int count = 0;
  const FingerGroup group = GroupOf(plan, s.finger);
  const int others = std::min(plan.impostorFingers, group.count - 1);
  for (int k = 1; k <= others; ++k)
    for (int r = 0; r < plan.references; ++r) {
      const int other = group.first + (s.finger - group.first + k) % group.count;
      double score = ScoreAgainst(probe, length, fingers[other][r]);
      sum += score, squares += score * score, ++count;
    }
  s.impostorMean = count ? sum / count : 0.0;
  s.impostorDeviation = count ? std::sqrt(std::max(squares / count - s.impostorMean * s.impostorMean, 0.0)) : 0.0;
}

}  // namespace

const char* FamilyName(Family family) {
  switch (family) {
    case Family::Genuine: return "genuine";
    case Family::Noise: return "noise";
    case Family::Blur: return "blur";
    case Family::Contact: return "contact";
    case Family::Realistic: return "realistic";
  }
  return "?";
}

ImpostorDistribution PooledImpostors(const std::vector<Sample>& samples) {
  // Every sample meets the same number of impostors: the pooled moments are the means of the samples' moments.
  double mean = 0, squares = 0;
  for (const Sample& s : samples) {
    mean += s.impostorMean;
    squares += s.impostorDeviation * s.impostorDeviation + s.impostorMean * s.impostorMean;
  }
  const double n = double(std::max<size_t>(samples.size(), 1));
  mean /= n;
  return {mean, std::sqrt(std::max(squares / n - mean * mean, 0.0))};
}

void SetUtilities(const ImpostorDistribution& impostors, std::vector<Sample>& samples) {
  for (Sample& s : samples) {
    double genuineMean = 0;
    for (int g : s.genuine) genuineMean += g;
    if (!s.genuine.empty()) genuineMean /= double(s.genuine.size());
    s.utility = (genuineMean - impostors.mean) / std::max(impostors.deviation, kSmallestDeviation);
  }
}

bool ParseFamily(const std::string& name, Family& family) {
  for (Family f : {Family::Genuine, Family::Noise, Family::Blur, Family::Contact, Family::Realistic})
    if (name == FamilyName(f)) {
      family = f;
      return true;
    }
  return false;
}

std::vector<Sample> BuildSet(const SetPlan& plan, const calibrate::ImageSource& source) {
  const int perFinger = plan.references + plan.probes;
  const calibrate::SeriesLevels series = source.Series();
  const int total = plan.fingers + (source.OffersRealistic() ? plan.realisticFingers : 0);
  SetPlan set = plan;
  set.realisticFingers = total - plan.fingers;
  std::vector<std::vector<Entry>> fingers(total);
  calibrate::ParallelFor(total, plan.threads, [&](int f) {
    fingers[f].resize(perFinger);
    for (int k = 0; k < perFinger; ++k) {
      ImpressionSpec spec = PlanImpression(set, series, f, k, fingers[f][k].sample);
      Extract(source.Render(spec, MixSeed(plan.seed, uint64_t(FingerId(plan, f)) * 131 + k)), fingers[f][k]);
    }
  });
  calibrate::ParallelFor(total * perFinger, plan.threads, [&](int i) {
    ScoreSample(set, fingers, fingers[i / perFinger][i % perFinger]);
  });
  std::vector<Sample> samples;
  samples.reserve(size_t(total) * perFinger);
  for (auto& finger : fingers)
    for (Entry& e : finger) samples.push_back(std::move(e.sample));
  return samples;
}

}  // namespace sarn::nfiqtrain
