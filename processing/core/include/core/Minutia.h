// One minutia: where it lies, what kind it is, its direction and how reliable the detector found it.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/MinutiaAngle.h"

namespace sarn::core {

enum class MinutiaKind : std::uint8_t { kOther, kRidgeEnding, kBifurcation };

// The kind as the ISO record's two type bits and the compact record's type field write it (0 other, 1 ridge
// ending, 2 bifurcation), and back; nullopt for the unused value 3.
inline int RecordType(MinutiaKind kind) { return static_cast<int>(kind); }
inline std::optional<MinutiaKind> KindOfRecordType(int type) {
  if (type < 0 || type > 2) return std::nullopt;
  return static_cast<MinutiaKind>(type);
}

struct Minutia {
  int x = 0;  // pixels from the left
  int y = 0;  // pixels from the top
  MinutiaKind kind = MinutiaKind::kRidgeEnding;
  MinutiaAngle angle = MinutiaAngle::FromDetectorSteps(0);
  double reliability = 0.0;  // 0..1

  // The reliability in percent, as records keep it.
  int Quality() const { return static_cast<int>(std::lround(reliability * 100.0)); }
};

// Minutiae whose quality is at most this are left out of the kit's records.
inline constexpr int kDroppedMinutiaQuality = 24;
inline bool KeptInRecords(const Minutia& minutia) { return minutia.Quality() > kDroppedMinutiaQuality; }

}  // namespace sarn::core
