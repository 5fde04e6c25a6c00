// The ridge model of one finger: class, singular points, orientation field, period map and fingertip outline.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fpgen/fpgen.h"
#include "fpgen/truth.h"

namespace fpgen {

struct Wave {
  double kx = 0, ky = 0, phase = 0, amplitude = 0;
  double At(double x, double y) const;
};

struct FingerModel {
  FingerClass fingerClass = FingerClass::Arch;
  std::vector<TruthPoint> cores;
  std::vector<TruthPoint> deltas;
  // Arch: ridges rise by archHeight (growing downwards) over a bump of archWidth around archCentreX.
  double archCentreX = 0, archHeight = 0, archWidth = 1;
  std::vector<Wave> orientationWaves;
  std::vector<Wave> periodWaves;
  double meanPeriod = 0, minPeriod = 0, maxPeriod = 0;  // pixels
  // Fingertip: half ellipses above and below (outlineCentreX, outlineCentreY).
  double outlineCentreX = 0, outlineCentreY = 0, halfWidth = 1, topHalfHeight = 1, bottomHalfHeight = 1;

  // Ridge orientation in radians in [0, pi), image frame (y down).
  double OrientationRadians(double x, double y) const;
  double PeriodPixels(double x, double y) const;
  // Below 1 inside the fingertip, 1 on its outline.
  double OutlineLevel(double x, double y) const;
  bool InsideOutline(double x, double y) const { return OutlineLevel(x, y) < 1.0; }
};

FingerModel DrawFingerModel(std::uint64_t seed, std::optional<FingerClass> fingerClass, FingerStyle style);

}  // namespace fpgen
