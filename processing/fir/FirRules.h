// Accepted values of image record fields and the image acquisition level table.
#pragma once

#include <cstdint>
#include <optional>

namespace sarn::processing::fir {

struct AcquisitionSettings {
  int level;
  int pixelsPerInch;
  int pixelsPerCentimetre;
  int pixelDepth;
};

inline constexpr AcquisitionSettings kAcquisitionLevels[] = {
    {10, 125, 49, 1}, {20, 250, 98, 3}, {30, 500, 197, 8}, {31, 500, 197, 8},
    {35, 750, 295, 8}, {40, 1000, 394, 8}, {41, 1000, 394, 8},
};

inline constexpr int kUncertifiedLevel = 30;
inline constexpr int kCertifiedLevel = 31;
inline constexpr int kScalePixelsPerInch = 1;
inline constexpr int kScalePixelsPerCentimetre = 2;
inline constexpr int kMaxCompressionCode = 5;
inline constexpr int kMaxQuality = 100;

inline std::optional<AcquisitionSettings> FindLevel(int level) {
  for (const AcquisitionSettings& settings : kAcquisitionLevels) {
    if (settings.level == level) {
      return settings;
    }
  }
  return std::nullopt;
}

inline int ResolutionFor(const AcquisitionSettings& settings, int scaleUnits) {
  return scaleUnits == kScalePixelsPerCentimetre ? settings.pixelsPerCentimetre : settings.pixelsPerInch;
}

inline bool IsFingerPosition(long long value) { return (value >= 0 && value <= 10) || (value >= 13 && value <= 15); }
inline bool IsImpressionType(long long value) { return (value >= 0 && value <= 3) || (value >= 7 && value <= 9); }

}  // namespace sarn::processing::fir
