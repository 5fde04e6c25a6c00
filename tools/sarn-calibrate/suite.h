// The calibration suites: which fingers and impressions, which degradation series, and the targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sarn::calibrate {

struct Suite {
  std::string name;
  int fingers = 0;
  int impressionsPerFinger = 0;  // genuine pairs: every two impressions of one finger
  int impostorImpressions = 0;   // impostor pairs: these first impressions of every two fingers
  int seriesFingers = 0;         // fingers taken through the degradation series
  uint64_t seed = 0;
  int realisticFingers = 0;      // realistic fingers; genuine pairs: every two of their impressions
  int realisticImpressions = 0;  // impostor pairs: the first two impressions of every two of them
};

// Sensor sizes of the realistic series, one per finger in turn.
struct SensorSize {
  int width, height;
};
inline constexpr SensorSize kRealisticSizes[] = {{388, 374}, {296, 480}, {300, 300}, {288, 384},
                                                 {640, 480}, {328, 364}, {300, 480}, {256, 300}};
inline constexpr int kRealisticImpostorImpressions = 2;

Suite CiSuite();
Suite FullSuite();

// Impression variation of the genuine set; each impression moves by at most half the pairwise limits.
inline constexpr double kMaxTurnDeg = 15.0;
inline constexpr double kMaxShiftXPx = 24.0;
inline constexpr double kMaxShiftYPx = 36.0;
inline constexpr double kMaxGenuineNoise = 12.0;

// Targets.
inline constexpr int kMatchScore = 35;
inline constexpr int kPairScore = 24;  // "greater than" in the three-capture selection
inline constexpr double kGenuineMatchShare = 0.95;
inline constexpr double kGenuinePairShare = 0.98;
inline constexpr double kImpostorBelowPairShare = 0.999;
inline constexpr double kImpostorBelowMatchShare = 0.9999;
inline constexpr double kCleanGoodNfiqShare = 0.95;
inline constexpr int kCleanMinReliableMinutiae = 20;
inline constexpr double kCleanMinReliability = 0.25;
inline constexpr double kGenuineNfiq5Share = 0.01;
inline constexpr double kSeriesFinalNfiq = 4.0;

}  // namespace sarn::calibrate
