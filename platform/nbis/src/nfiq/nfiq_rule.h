// NFIQ from image-quality features: eleven features, z-normalised by the means and deviations of a training set,
// give a latent utility through trained weights; ordered bounds on it give the class, a cumulative logistic model
// over bounds of its own the confidence. The weights keep the class monotone in every feature that has an order.
// Below the least foreground and the least mean quality level of any usable training impression the model has
// nothing to say: such images are NFIQ 5.
#pragma once

#include <array>
#include <span>

#include "detect/detector.h"

namespace sarn::nbis::nfiq {

inline constexpr int kFeatureCount = 11;
inline constexpr int kFewestMinutiae = 5;  // at most this many: too few to rate
inline constexpr std::array<double, 5> kReliabilityThresholds{0.5, 0.6, 0.75, 0.8, 0.9};

struct NfiqFeatures {
  int foregroundBlocks = 0;
  int minutiae = 0;
  std::array<int, 5> reliableAbove{};   // minutiae with reliability above each of kReliabilityThresholds
  std::array<double, 4> levelShares{};  // shares of the foreground blocks at quality levels 1..4 (4 best)
};

// Feature vector order: foreground blocks, minutiae, the five reliable counts, the four level shares.
using FeatureVector = std::array<double, kFeatureCount>;
inline constexpr int kForegroundFeature = 0;
inline constexpr int kMinutiaeFeature = 1;
inline constexpr int kFirstReliableFeature = 2;
inline constexpr int kFirstLevelFeature = 7;

struct NfiqModel {
  FeatureVector mean{};
  FeatureVector deviation{};       // each above zero
  FeatureVector weight{};          // on the z-normalised features; a higher latent value is better
  std::array<double, 4> classBounds{};  // descending: latent at or above classBounds[k] gives class k + 1 or better
  std::array<double, 4> bounds{};       // descending: P(class k + 1 or better) = logistic(latent - bounds[k])
  double leastForeground = 0;      // blocks
  double leastMeanLevel = 0;       // mean quality level of the foreground, 1..4
};

// The model the kit ships, written by nfiq-train.
extern const NfiqModel kTrainedModel;

struct NfiqValue {
  int nfiq = 5;             // 1 best .. 5 worst
  double confidence = 0.0;  // 0..1
};

NfiqFeatures MeasureFeatures(const detect::Detection& detection);
// The same from a quality map (levels 0..4 per block) and the minutiae's reliabilities.
NfiqFeatures MeasureFeatures(std::span<const int> qualityCells, std::span<const double> reliabilities);

// Images the model never sees: too few minutiae or no foreground; they are NFIQ 5.
bool TooPoorToRate(const NfiqFeatures& features);

FeatureVector ToVector(const NfiqFeatures& features);
// Mean quality level (1..4) of the foreground blocks.
double MeanLevel(const FeatureVector& features);
// Whether the features lie where the model was trained on usable impressions.
bool WithinSupport(const FeatureVector& features, const NfiqModel& model);
double Latent(const FeatureVector& features, const NfiqModel& model);
// Class probabilities 1..5 (index 0..4) of a latent value, and of features (certain 5 outside the support).
std::array<double, 5> ClassProbabilities(double latent, const NfiqModel& model);
std::array<double, 5> ClassProbabilities(const NfiqFeatures& features, const NfiqModel& model);
// The class whose bounds hold the latent value and its probability.
NfiqValue Rate(double latent, const NfiqModel& model);

NfiqValue RateFeatures(const NfiqFeatures& features, const NfiqModel& model);
// The shipped model. Never a better class with less foreground, fewer reliable minutiae or quality moved to
// lower levels.
NfiqValue RateFeatures(const NfiqFeatures& features);

}  // namespace sarn::nbis::nfiq
