// A finger from its seed: model, grown ridges, master image and master minutiae.
#include <algorithm>
#include <cmath>

#include "finger_data.h"
#include "skeleton.h"
#include "truth_building.h"
#include "tuning.h"

namespace fpgen {
namespace {

BinaryImage RidgePixels(const RidgeField& field) {
  BinaryImage ridges{field.width, field.height, std::vector<std::uint8_t>(field.values.size(), 0)};
  for (std::size_t i = 0; i < field.values.size(); ++i) {
    ridges.bits[i] = field.values[i] > 0.0f ? 1 : 0;
  }
  return ridges;
}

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

// Turns into valley the ridge pixels that are closer to a pruned branch than to any kept skeleton pixel, so that
// the master shows no spur its truth leaves out.
void CarvePrunedBranches(RidgeField& field, const BinaryImage& before, const BinaryImage& after) {
  constexpr int kReach = tuning::kCarveReachPixels;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (!before.at(x, y) || after.at(x, y)) continue;
      for (int py = y - kReach; py <= y + kReach; ++py) {
        for (int px = x - kReach; px <= x + kReach; ++px) {
          if (px < 0 || py < 0 || px >= field.width || py >= field.height || field.at(px, py) <= 0.0f) continue;
          const int reach2 = (px - x) * (px - x) + (py - y) * (py - y);
          if (reach2 > kReach * kReach) continue;
          bool kept = false;
          for (int sy = py - kReach; sy <= py + kReach && !kept; ++sy) {
            for (int sx = px - kReach; sx <= px + kReach && !kept; ++sx) {
              kept = after.at(sx, sy) && (sx - px) * (sx - px) + (sy - py) * (sy - py) <= reach2;
            }
          }
          if (!kept) field.values[static_cast<std::size_t>(py) * field.width + px] = -0.3f;
        }
      }
    }
  }
}

BinaryImage PrunedSkeleton(RidgeField& field) {
  const BinaryImage before = Thin(RidgePixels(field));
  BinaryImage after = before;
  PruneSpurs(after, tuning::kSpurLengthPixels);
  CarvePrunedBranches(field, before, after);
  return after;
}

std::vector<MasterMinutia> MasterMinutiae(RidgeField& field, const FingerModel& model) {
  PrunedSkeleton(field);
  // The carving can leave stubs of its own; a second round settles the master and its skeleton.
  const BinaryImage skeleton = PrunedSkeleton(field);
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

Finger Finger::Make(std::uint64_t seed, std::optional<FingerClass> fingerClass) {
  auto data = std::make_unique<FingerData>();
  data->seed = seed;
  data->model = DrawFingerModel(seed, fingerClass);
  data->field = GrowRidges(data->model, seed);
  RemoveSmallBlobs(data->field, tuning::kSmallestBlobPixels);
  data->minutiae = MasterMinutiae(data->field, data->model);
  data->master = MasterImage(data->field, data->model);
  return Finger(std::move(data));
}

std::uint64_t Finger::seed() const { return data_->seed; }
FingerClass Finger::fingerClass() const { return data_->model.fingerClass; }
const GreyImage& Finger::master() const { return data_->master; }

double Finger::MasterOrientationDegrees(double x, double y) const {
  return data_->model.OrientationRadians(x, y) * 180.0 / 3.141592653589793;
}

Truth Finger::MasterTruth() const { return BuildMasterTruth(*data_); }

}  // namespace fpgen
