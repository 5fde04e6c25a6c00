// Where each impression pixel comes from on the master: shift, rotation and an elastic distortion that leaves
// the contact centre still and grows outwards; and the elliptic contact area.
#pragma once

#include "finger_model.h"
#include "fpgen/patterns.h"

namespace fpgen {

struct ImpressionParameters;
class Random;

class ImpressionGeometry {
 public:
  ImpressionGeometry(const ImpressionParameters& parameters, int width, int height, const FingerModel& model,
                     Random& random);

  int width() const { return width_; }
  int height() const { return height_; }
  // The master point an impression point shows.
  patterns::Vector2 ToMaster(double x, double y) const;
  // The impression point that shows a master point (the inverse of ToMaster).
  patterns::Vector2 FromMaster(double x, double y) const;
  // Below 1 inside the contact ellipse.
  double ContactLevel(double x, double y) const;
  // Inside the contact ellipse and on the fingertip.
  bool InContact(double x, double y) const;
  // Inside the contact area, at least `clearance` pixels from its edge and from the image border.
  bool ClearInside(double x, double y, double clearance) const;
  // The contact ellipse's semi-axes, pixels.
  double contactHalfWidth() const { return contactHalfWidth_; }

 private:
  patterns::Vector2 Distortion(double x, double y) const;
  // Plastic distortion: still inside, a transition band, the outer skin shifted and turned as a whole.
  patterns::Vector2 Plastic(double x, double y) const;

  const FingerModel* model_;
  int width_, height_;
  double cos_, sin_;  // rotation taking impression offsets to master offsets
  double shiftX_, shiftY_;
  double contactX_, contactY_, contactHalfWidth_, contactHalfHeight_;
  double distortionPixels_;
  patterns::Vector2 waveX_[2], waveY_[2];  // wave numbers of the displacement's two components
  double phases_[2];
  bool realistic_ = false;
  double plasticX_ = 0, plasticY_ = 0, plasticCos_ = 1, plasticSin_ = 0;
  double outlineSwing_[3] = {}, outlinePhase_[3] = {};  // harmonics of the contact outline
};

}  // namespace fpgen
