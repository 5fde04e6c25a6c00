#include "truth_building.h"

#include <cmath>
#include <numbers>

#include "tuning.h"

namespace fpgen {
namespace {

using std::numbers::pi;
constexpr int kClearanceSamples = 24;
constexpr double kDirectionProbePixels = 4.0;

double OneDecimal(double value) {
  const double rounded = std::round(value * 10.0) / 10.0;
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

int WholeDegrees(double dx, double dy) {
  // Image frame (y down) to counter-clockwise degrees with y up.
  int degrees = static_cast<int>(std::lround(std::atan2(-dy, dx) * 180.0 / pi)) % 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

bool ClearInsideOutline(const FingerModel& model, double x, double y, double clearance) {
  if (x < clearance || y < clearance || x > tuning::kMasterWidth - 1 - clearance ||
      y > tuning::kMasterHeight - 1 - clearance || !model.InsideOutline(x, y)) {
    return false;
  }
  for (int i = 0; i < kClearanceSamples; ++i) {
    const double t = 2.0 * pi * i / kClearanceSamples;
    if (!model.InsideOutline(x + clearance * std::cos(t), y + clearance * std::sin(t))) {
      return false;
    }
  }
  return true;
}

Truth Header(const FingerData& finger, int impression, int width, int height) {
  Truth truth;
  truth.seed = finger.seed;
  truth.impression = impression;
  truth.fingerClass = finger.model.fingerClass;
  truth.width = width;
  truth.height = height;
  truth.dpi = kDotsPerInch;
  return truth;
}

}  // namespace

Truth BuildMasterTruth(const FingerData& finger) {
  Truth truth = Header(finger, kMasterImpression, tuning::kMasterWidth, tuning::kMasterHeight);
  const FingerModel& model = finger.model;
  auto clear = [&](double x, double y) { return ClearInsideOutline(model, x, y, model.PeriodPixels(x, y)); };
  for (const auto& core : model.cores) {
    if (clear(core.x, core.y)) truth.cores.push_back({OneDecimal(core.x), OneDecimal(core.y)});
  }
  for (const auto& delta : model.deltas) {
    if (clear(delta.x, delta.y)) truth.deltas.push_back({OneDecimal(delta.x), OneDecimal(delta.y)});
  }
  for (const MasterMinutia& m : finger.minutiae) {
    if (clear(m.x, m.y)) {
      truth.minutiae.push_back({m.id, OneDecimal(m.x), OneDecimal(m.y), WholeDegrees(m.dx, m.dy), m.type});
    }
  }
  return truth;
}

Truth BuildImpressionTruth(const FingerData& finger, const ImpressionData& impression, int impressionNumber) {
  const ImpressionGeometry& geometry = impression.geometry;
  Truth truth = Header(finger, impressionNumber, geometry.width(), geometry.height());
  truth.dx = OneDecimal(impression.parameters.dx);
  truth.dy = OneDecimal(impression.parameters.dy);
  truth.rotation = OneDecimal(impression.parameters.rotation);
  const FingerModel& model = finger.model;
  // Visible: clear inside the contact area. A realistic contact can reach past the master's outline and edges, so
  // there a point must also be one the master's truth lists (the standard truth stays as it always was).
  const bool realistic = impression.parameters.realistic;
  auto place = [&](double x, double y, patterns::Vector2& q) {
    const double clearance = model.PeriodPixels(x, y);
    q = geometry.FromMaster(x, y);
    return (!realistic || ClearInsideOutline(model, x, y, clearance)) && geometry.ClearInside(q.x, q.y, clearance);
  };
  patterns::Vector2 q;
  for (const auto& core : model.cores) {
    if (place(core.x, core.y, q)) truth.cores.push_back({OneDecimal(q.x), OneDecimal(q.y)});
  }
  for (const auto& delta : model.deltas) {
    if (place(delta.x, delta.y, q)) truth.deltas.push_back({OneDecimal(q.x), OneDecimal(q.y)});
  }
  for (const MasterMinutia& m : finger.minutiae) {
    if (!place(m.x, m.y, q)) {
      continue;
    }
    const patterns::Vector2 ahead =
        geometry.FromMaster(m.x + kDirectionProbePixels * m.dx, m.y + kDirectionProbePixels * m.dy);
    truth.minutiae.push_back(
        {m.id, OneDecimal(q.x), OneDecimal(q.y), WholeDegrees(ahead.x - q.x, ahead.y - q.y), m.type});
  }
  return truth;
}

}  // namespace fpgen
