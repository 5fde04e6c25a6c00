// Rendering an impression of a finger, and the impression's accessors.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "finger_data.h"
#include "fpgen/random.h"
#include "impression_parameters.h"
#include "impression_render.h"
#include "truth_building.h"

namespace fpgen {
namespace {

constexpr std::uint64_t kImpressionStreamBase = 1000;

}  // namespace

Impression::Impression(std::unique_ptr<ImpressionData> data) : data_(std::move(data)) {}
Impression::Impression(Impression&&) noexcept = default;
Impression& Impression::operator=(Impression&&) noexcept = default;
Impression::~Impression() = default;

Result<Impression> Finger::Render(const ImpressionRequest& request) const {
  if (auto error = CheckRequest(request)) {
    return *error;
  }
  Random random(DeriveSeed(data_->seed, kImpressionStreamBase + static_cast<std::uint64_t>(request.impression)));
  const ImpressionParameters parameters = DrawParameters(request, random);
  ImpressionGeometry geometry(parameters, request.width, request.height, data_->model, random);
  auto impression = std::make_unique<ImpressionData>(*data_, parameters, std::move(geometry));
  RenderImpression(*impression, random);
  impression->truth = BuildImpressionTruth(*data_, *impression, request.impression);
  return Impression(std::move(impression));
}

const GreyImage& Impression::image() const { return data_->image; }
const Truth& Impression::truth() const { return data_->truth; }
const ImpressionParameters& Impression::parameters() const { return data_->parameters; }
const std::vector<std::uint8_t>& Impression::contactMask() const { return data_->contact; }

bool Impression::InContact(int x, int y) const {
  return data_->image.contains(x, y) && data_->contact[data_->image.index(x, y)] != 0;
}

double Impression::ContactLevel(double x, double y) const { return data_->geometry.ContactLevel(x, y); }

double Impression::OrientationDegrees(int x, int y) const {
  const ImpressionGeometry& g = data_->geometry;
  const auto p = g.ToMaster(x, y);
  const double theta = data_->finger.model.OrientationRadians(p.x, p.y);
  // The master tangent carried into the impression by the inverse of the map's Jacobian.
  const auto right = g.ToMaster(x + 0.5, y), left = g.ToMaster(x - 0.5, y);
  const auto down = g.ToMaster(x, y + 0.5), up = g.ToMaster(x, y - 0.5);
  const double a = right.x - left.x, b = down.x - up.x, c = right.y - left.y, d = down.y - up.y;
  const double tx = std::cos(theta), ty = std::sin(theta);
  const double ix = d * tx - b * ty, iy = -c * tx + a * ty;  // adjugate: the determinant is positive
  double degrees = std::atan2(iy, ix) * 180.0 / std::numbers::pi;
  degrees = std::fmod(degrees + 360.0, 180.0);
  return degrees >= 180.0 ? 0.0 : degrees;
}

std::vector<float> Impression::OrientationMap() const {
  const GreyImage& image = data_->image;
  std::vector<float> map(image.pixels.size());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      map[image.index(x, y)] = static_cast<float>(OrientationDegrees(x, y));
    }
  }
  return map;
}

bool Impression::RidgeAt(int x, int y) const {
  const auto p = data_->geometry.ToMaster(x, y);
  return data_->finger.field.Sample(p.x, p.y) > 0.0f;
}

namespace {

template <typename Probe>
int CountRuns(int from, int to, Probe ridgeAt) {
  if (from > to) {
    std::swap(from, to);
  }
  int ridges = 0;
  bool inRidge = false;
  for (int i = from; i <= to; ++i) {
    const bool ridge = ridgeAt(i);
    ridges += ridge && !inRidge;
    inRidge = ridge;
  }
  return ridges;
}

}  // namespace

int Impression::RidgesAlongRow(int y, int x0, int x1) const {
  return CountRuns(x0, x1, [&](int x) { return InContact(x, y) && RidgeAt(x, y); });
}

int Impression::RidgesAlongColumn(int x, int y0, int y1) const {
  return CountRuns(y0, y1, [&](int y) { return InContact(x, y) && RidgeAt(x, y); });
}

}  // namespace fpgen
