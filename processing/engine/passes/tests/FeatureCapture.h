// An observer of an extraction run that keeps copies of its final singular points and minutiae.
#pragma once

#include <string_view>

#include "engine/EngineFeatures.h"
#include "engine/EngineStageObserver.h"

namespace sarn::engine::testing {

class FeatureCapture : public EngineStageObserver {
 public:
  using EngineStageObserver::Stage;
  void Stage(std::string_view key, const SingularPointList& points) override {
    if (key == "singular-points") singular = points;
  }
  void Stage(std::string_view key, const MinutiaList& list) override {
    if (key == "minutiae") minutiae = list;
  }

  SingularPointList singular;
  MinutiaList minutiae;
};

}  // namespace sarn::engine::testing
