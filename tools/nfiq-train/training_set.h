// The training set: impressions of synthetic fingers, each with its NFIQ features and its matching utility.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image_source.h"
#include "nfiq/nfiq_rule.h"

namespace sarn::nfiqtrain {

// How an impression is taken: the genuine set's motion with the generator's own mild variation, or the finger's
// centred first impression with one degradation of the source's series at a level drawn between the series'
// first and last (as the calibration series take it), or a realistic impression of a realistic finger (as the
// calibration's realistic series takes it: everything drawn by the source, at one of the series' sensor sizes).
enum class Family { Genuine, Noise, Blur, Contact, Realistic };

const char* FamilyName(Family family);
bool ParseFamily(const std::string& name, Family& family);

struct SetPlan {
  uint64_t seed = 0;
  bool heldOut = false;    // a second, disjoint set of fingers
  int fingers = 0;         // fingers of the genuine family and its degradations
  int realisticFingers = 0;  // further fingers whose every impression is realistic (when the source offers them)
  int references = 4;      // impressions 0.. of the genuine family each finger's others are scored against
  int probes = 8;          // further impressions per finger, families drawn
  int impostorFingers = 8;  // each impression also meets the references of this many other fingers
  double genuineShare = 0.5;  // share of the probes in the genuine family; the rest shared by `degradations`
  std::vector<Family> degradations{Family::Noise, Family::Blur, Family::Contact};
  // A degraded probe's level lies uniformly within the first `mildReach` of its series, or for `tailShare` of
  // them anywhere along it: most degraded probes still match, a few match nothing.
  double mildReach = 0.6;
  double tailShare = 0.13;
  int threads = 1;
};

struct Sample {
  int finger = 0;  // index in the set: the realistic fingers follow the others
  int impression = 0;
  Family family = Family::Genuine;
  double level = 0;
  nbis::nfiq::NfiqFeatures features;
  bool rated = false;             // not too poor to rate: the model sees it
  std::vector<int> genuine;       // scores against the finger's references (itself left out)
  double impostorMean = 0;         // of its scores against other fingers' references, of its own family
  double impostorDeviation = 0;
  double utility = 0;             // mean genuine score less the impostor mean, in impostor deviations
};

// Renders, measures and scores a set; the utilities are left to SetUtilities. Features are measured as NFIQ
// measures them, with the detector's defaults.
std::vector<Sample> BuildSet(const SetPlan& plan, const calibrate::ImageSource& source);

struct ImpostorDistribution {
  double mean = 0;
  double deviation = 0;
};

// The impostor scores of a whole set. A sample's own few impostor scores are nearly all zero with the odd chance
// hit, too few to normalise by: its utility is normalised by the set's distribution.
ImpostorDistribution PooledImpostors(const std::vector<Sample>& samples);
void SetUtilities(const ImpostorDistribution& impostors, std::vector<Sample>& samples);

}  // namespace sarn::nfiqtrain
