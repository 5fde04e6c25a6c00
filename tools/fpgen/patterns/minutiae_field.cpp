// Stripes with spiral phase terms: each term atan2 around a point adds one ridge on one side of the point.
//
// Close to a spiral point the phase runs through every value once around it, so exactly one ridge centre line
// (phase 0) and one valley centre line (phase pi) end there, from opposite sides. The side with one ridge more
// lies along the stripes' normal turned by -90 degrees times the polarity; the minutia points there. When the
// ridge centre line arrives from that side the point is an ending, when the valley's does it is a bifurcation.
#include <cmath>
#include <numbers>

#include "fpgen/patterns.h"
#include "pattern_math.h"

namespace fpgen::patterns {
namespace {

// Rounds of moving the planted points until each sits at its type's phase; each round is a Newton step.
constexpr int kPlacementRounds = 12;

// The direction of the side with the extra ridge, for a phase gradient g and a polarity.
Vector2 ExtraRidgeSide(Vector2 g, int polarity) {
  const double length = std::hypot(g.x, g.y);
  const Vector2 unit = Scale(g, 1.0 / length);
  return polarity > 0 ? Vector2{unit.y, -unit.x} : Vector2{-unit.y, unit.x};
}

}  // namespace

MinutiaeField::MinutiaeField(double orientationDegrees, double periodPixels,
                             const std::vector<MinutiaRequest>& requests, double phase)
    : base_(orientationDegrees, periodPixels, phase) {
  for (const auto& request : requests) {
    spirals_.push_back({request.x, request.y, request.polarity >= 0 ? 1 : -1});
  }
  Place(requests);
}

double MinutiaeField::PhaseWithout(std::size_t skipped, double x, double y) const {
  double phase = base_.Phase(x, y);
  for (std::size_t i = 0; i < spirals_.size(); ++i) {
    if (i != skipped) {
      phase += spirals_[i].polarity * std::atan2(y - spirals_[i].y, x - spirals_[i].x);
    }
  }
  return phase;
}

Vector2 MinutiaeField::GradientWithout(std::size_t skipped, double x, double y) const {
  Vector2 gradient = base_.Gradient(x, y);
  for (std::size_t i = 0; i < spirals_.size(); ++i) {
    if (i == skipped) {
      continue;
    }
    const double dx = x - spirals_[i].x;
    const double dy = y - spirals_[i].y;
    const double r2 = dx * dx + dy * dy;
    if (r2 > 0.0) {
      gradient.x += spirals_[i].polarity * -dy / r2;
      gradient.y += spirals_[i].polarity * dx / r2;
    }
  }
  return gradient;
}

double MinutiaeField::Phase(double x, double y) const { return PhaseWithout(spirals_.size(), x, y); }

Vector2 MinutiaeField::Gradient(double x, double y) const { return GradientWithout(spirals_.size(), x, y); }

void MinutiaeField::Place(const std::vector<MinutiaRequest>& requests) {
  for (int round = 0; round < kPlacementRounds; ++round) {
    for (std::size_t k = 0; k < spirals_.size(); ++k) {
      Spiral& spiral = spirals_[k];
      const Vector2 g = GradientWithout(k, spiral.x, spiral.y);
      const double length2 = Dot(g, g);
      if (!(length2 > 0.0)) {
        continue;
      }
      const Vector2 side = ExtraRidgeSide(g, spiral.polarity);
      const double target = requests[k].type == MinutiaType::Ending ? 0.0 : std::numbers::pi;
      const double error = WrapRadians(PhaseWithout(k, spiral.x, spiral.y) +
                                       spiral.polarity * std::atan2(side.y, side.x) - target);
      spiral.x -= error * g.x / length2;
      spiral.y -= error * g.y / length2;
    }
  }
  for (std::size_t k = 0; k < spirals_.size(); ++k) {
    const Spiral& spiral = spirals_[k];
    const Vector2 side = ExtraRidgeSide(GradientWithout(k, spiral.x, spiral.y), spiral.polarity);
    const double iso = NormalizeDegrees(std::atan2(-side.y, side.x) * kDegreesPerRadian, 360.0);
    planted_.push_back({spiral.x, spiral.y, requests[k].type, iso});
  }
}

}  // namespace fpgen::patterns
