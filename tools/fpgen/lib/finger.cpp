// A finger from its seed: model, grown ridges, master image and master minutiae.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "finger_data.h"
#include "master_cleanup.h"
#include "skeleton.h"
#include "truth_building.h"
#include "tuning.h"

namespace fpgen {
namespace {

GreyImage MasterImage(const RidgeField& field, const FingerModel& model) {
  GreyImage image = MakeGreyImage(field.width, field.height, 255);
  for (int y = 0; y < field.height; ++y) {
    for (int x = 0; x < field.width; ++x) {
      if (field.at(x, y) > 0.0f && model.InsideOutline(x, y)) {
        image.at(x, y) = 0;
      }
    }
  }
  return image;
}

std::vector<MasterMinutia> MasterMinutiae(RidgeField& field, const FingerModel& model) {
  bool pruned = false;
  PrunedSkeleton(field, pruned);
  WidenNecks(field);
  SmoothEdges(field);
  RemoveSmallBlobs(field, tuning::kSmallestBlobPixels);
  // Carving and widening can leave stubs of their own; prune again until the master shows no spur.
  BinaryImage skeleton = PrunedSkeleton(field, pruned);
  for (int round = 1; pruned && round < tuning::kCleanupRounds; ++round) {
    skeleton = PrunedSkeleton(field, pruned);
  }
  std::vector<MasterMinutia> minutiae;
  for (const SkeletonMinutia& m :
       FindMinutiae(skeleton, tuning::kTraceLengthPixels, tuning::kMergeDistancePixels)) {
    if (model.InsideOutline(m.x, m.y)) {
      minutiae.push_back({0, m.x, m.y, m.type, m.dx, m.dy});
    }
  }
  // Found row by row, so the ids follow the reading order of the master.
  for (std::size_t i = 0; i < minutiae.size(); ++i) {
    minutiae[i].id = static_cast<int>(i) + 1;
  }
  return minutiae;
}

}  // namespace

Finger::Finger(std::unique_ptr<FingerData> data) : data_(std::move(data)) {}
Finger::Finger(Finger&&) noexcept = default;
Finger& Finger::operator=(Finger&&) noexcept = default;
Finger::~Finger() = default;

Finger Finger::Make(std::uint64_t seed, std::optional<FingerClass> fingerClass, FingerStyle style) {
  auto data = std::make_unique<FingerData>();
  data->seed = seed;
  data->style = style;
  data->model = DrawFingerModel(seed, fingerClass, style);
  data->field = GrowRidges(data->model, seed);
  RemoveSmallBlobs(data->field, tuning::kSmallestBlobPixels);
  data->minutiae = MasterMinutiae(data->field, data->model);
  data->master = MasterImage(data->field, data->model);
  return Finger(std::move(data));
}

std::uint64_t Finger::seed() const { return data_->seed; }
FingerClass Finger::fingerClass() const { return data_->model.fingerClass; }
FingerStyle Finger::style() const { return data_->style; }
const GreyImage& Finger::master() const { return data_->master; }

double Finger::MasterOrientationDegrees(double x, double y) const {
  return data_->model.OrientationRadians(x, y) * 180.0 / std::numbers::pi;
}

Truth Finger::MasterTruth() const { return BuildMasterTruth(*data_); }

}  // namespace fpgen
