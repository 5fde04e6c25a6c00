#include "impression_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fpgen/fpgen.h"
#include "fpgen/random.h"
#include "tuning.h"

namespace fpgen {
namespace {

using std::numbers::pi;
using patterns::Vector2;

constexpr int kInverseIterations = 12;
constexpr int kClearanceSamples = 24;
constexpr double kDistortionWavelengthPixels = 420.0;
// The contact ellipse of a full contact, as fractions of the (capped) image sides.
constexpr double kContactWidthShare = 0.56;
constexpr double kContactHeightShare = 0.54;
constexpr double kContactWidthCapPixels = 360.0;
constexpr double kContactHeightCapPixels = 540.0;

}  // namespace

ImpressionGeometry::ImpressionGeometry(const ImpressionParameters& parameters, int width, int height,
                                       const FingerModel& model, Random& random)
    : model_(&model), width_(width), height_(height) {
  // Counter-clockwise on screen is clockwise in the y-down frame; impression offsets turn back by that.
  const double radians = parameters.rotation * pi / 180.0;
  cos_ = std::cos(radians);
  sin_ = std::sin(radians);
  shiftX_ = parameters.dx;
  shiftY_ = parameters.dy;
  contactX_ = (width - 1) / 2.0 + parameters.contactCentreX;
  contactY_ = (height - 1) / 2.0 + parameters.contactCentreY;
  contactHalfWidth_ = parameters.contact * kContactWidthShare * std::min<double>(width, kContactWidthCapPixels);
  contactHalfHeight_ = parameters.contact * kContactHeightShare * std::min<double>(height, kContactHeightCapPixels);
  distortionPixels_ = parameters.distortion * tuning::kDistortionMaxPixels;
  for (int i = 0; i < 2; ++i) {
    const double direction = random.Uniform(0.0, 2.0 * pi);
    const double k = 2.0 * pi / kDistortionWavelengthPixels;
    waveX_[i] = {k * std::cos(direction), k * std::sin(direction)};
    waveY_[i] = {-waveX_[i].y, waveX_[i].x};
    phases_[i] = random.Uniform(0.0, 2.0 * pi);
  }
  if (!parameters.realistic) {
    return;
  }
  realistic_ = true;
  // Heavy pressure spreads the contact, light pressure narrows it; never beyond a full contact.
  const double pressed =
      std::min(1.0 + tuning::kPressureContactShare * parameters.pressure, 1.0 / std::max(parameters.contact, 0.01));
  contactHalfWidth_ *= pressed;
  contactHalfHeight_ *= parameters.contactAspect * pressed;
  const double direction = parameters.plasticDirection * pi / 180.0;
  plasticX_ = parameters.plastic * std::cos(direction);
  plasticY_ = parameters.plastic * std::sin(direction);
  plasticCos_ = std::cos(parameters.plasticTurn * pi / 180.0);
  plasticSin_ = std::sin(parameters.plasticTurn * pi / 180.0);
  for (int k = 0; k < 3; ++k) {
    outlineSwing_[k] = random.Uniform(0.0, tuning::kContactOutlineSwing);
    outlinePhase_[k] = random.Uniform(0.0, 2.0 * pi);
  }
}

Vector2 ImpressionGeometry::Plastic(double x, double y) const {
  if (!realistic_) {
    return {0.0, 0.0};
  }
  const double ox = x - contactX_, oy = y - contactY_;
  const double u = ox / std::max(contactHalfWidth_, 1.0), v = oy / std::max(contactHalfHeight_, 1.0);
  const double s = std::clamp((std::sqrt(u * u + v * v) - tuning::kPlasticInnerShare) / tuning::kPlasticBandShare,
                              0.0, 1.0);
  const double brake = s * s * (3.0 - 2.0 * s);
  return {brake * ((plasticCos_ - 1.0) * ox - plasticSin_ * oy + plasticX_),
          brake * (plasticSin_ * ox + (plasticCos_ - 1.0) * oy + plasticY_)};
}

Vector2 ImpressionGeometry::Distortion(double x, double y) const {
  if (distortionPixels_ == 0.0) {
    return {0.0, 0.0};
  }
  const double u = (x - contactX_) / std::max(contactHalfWidth_, 1.0);
  const double v = (y - contactY_) / std::max(contactHalfHeight_, 1.0);
  const double growth = std::min(u * u + v * v, 1.5);  // still at the contact centre, largest at the rim
  const double ex = std::sin(waveX_[0].x * x + waveX_[0].y * y + phases_[0]) +
                    0.5 * std::sin(waveY_[1].x * x + waveY_[1].y * y + phases_[1]);
  const double ey = std::sin(waveY_[0].x * x + waveY_[0].y * y + phases_[1]) +
                    0.5 * std::sin(waveX_[1].x * x + waveX_[1].y * y + phases_[0]);
  const double scale = distortionPixels_ * growth / 1.5;
  return {scale * ex, scale * ey};
}

Vector2 ImpressionGeometry::ToMaster(double x, double y) const {
  const double ox = x - (width_ - 1) / 2.0 - shiftX_;
  const double oy = y - (height_ - 1) / 2.0 - shiftY_;
  // Impression = R(ccw on screen) master; back: master offset = R^-1 offset, with R^-1 = [c -s; s c] in y down.
  Vector2 e = Distortion(x, y);
  const Vector2 plastic = Plastic(x, y);
  e.x += plastic.x;
  e.y += plastic.y;
  return {(tuning::kMasterWidth - 1) / 2.0 + cos_ * ox - sin_ * oy + e.x,
          (tuning::kMasterHeight - 1) / 2.0 + sin_ * ox + cos_ * oy + e.y};
}

Vector2 ImpressionGeometry::FromMaster(double x, double y) const {
  // Newton-like steps with the rigid part's exact inverse; the distortion's slope is small.
  const double mx = x - (tuning::kMasterWidth - 1) / 2.0;
  const double my = y - (tuning::kMasterHeight - 1) / 2.0;
  Vector2 q{(width_ - 1) / 2.0 + shiftX_ + cos_ * mx + sin_ * my,
            (height_ - 1) / 2.0 + shiftY_ - sin_ * mx + cos_ * my};
  const int iterations = realistic_ ? tuning::kPlasticInverseIterations : kInverseIterations;
  for (int i = 0; i < iterations; ++i) {
    const Vector2 p = ToMaster(q.x, q.y);
    const double ex = p.x - x, ey = p.y - y;
    q.x -= cos_ * ex + sin_ * ey;
    q.y -= -sin_ * ex + cos_ * ey;
  }
  return q;
}

double ImpressionGeometry::ContactLevel(double x, double y) const {
  const double u = (x - contactX_) / std::max(contactHalfWidth_, 1.0);
  const double v = (y - contactY_) / std::max(contactHalfHeight_, 1.0);
  const double level = std::sqrt(u * u + v * v);
  if (!realistic_) {
    return level;
  }
  const double angle = std::atan2(v, u);
  double outline = 1.0;
  for (int k = 0; k < 3; ++k) {
    outline += outlineSwing_[k] * std::sin((k + 2) * angle + outlinePhase_[k]);
  }
  return level / outline;
}

bool ImpressionGeometry::InContact(double x, double y) const {
  if (ContactLevel(x, y) >= 1.0) {
    return false;
  }
  const Vector2 p = ToMaster(x, y);
  return model_->InsideOutline(p.x, p.y);
}

bool ImpressionGeometry::ClearInside(double x, double y, double clearance) const {
  if (x < clearance || y < clearance || x > width_ - 1 - clearance || y > height_ - 1 - clearance) {
    return false;
  }
  if (!InContact(x, y)) {
    return false;
  }
  for (int i = 0; i < kClearanceSamples; ++i) {
    const double t = 2.0 * pi * i / kClearanceSamples;
    if (!InContact(x + clearance * std::cos(t), y + clearance * std::sin(t))) {
      return false;
    }
  }
  return true;
}

}  // namespace fpgen
