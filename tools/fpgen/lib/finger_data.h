// What a finger and an impression hold behind their public classes.
#pragma once

#include <cstdint>
#include <vector>

#include "finger_model.h"
#include "fpgen/fpgen.h"
#include "impression_geometry.h"
#include "ridge_growth.h"

namespace fpgen {

struct MasterMinutia {
  int id = 0;
  double x = 0, y = 0;
  MinutiaType type = MinutiaType::Ending;
  double dx = 0, dy = 0;  // unit direction, image frame
};

class FingerData {
 public:
  std::uint64_t seed = 0;
  FingerStyle style = FingerStyle::Standard;
  FingerModel model;
  RidgeField field;
  GreyImage master;
  std::vector<MasterMinutia> minutiae;
};

class ImpressionData {
 public:
  ImpressionData(const FingerData& finger, ImpressionParameters parameters, ImpressionGeometry geometry)
      : finger(finger), parameters(parameters), geometry(std::move(geometry)) {}

  const FingerData& finger;  // the finger outlives its impressions' accessors
  ImpressionParameters parameters;
  ImpressionGeometry geometry;
  GreyImage image;
  Truth truth;
  std::vector<std::uint8_t> contact;
};

}  // namespace fpgen
