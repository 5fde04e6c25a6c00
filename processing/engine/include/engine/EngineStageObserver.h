// What an extraction run shows on its way: the driver hands each step's result to an observer under a named key,
// so a tool can picture the steps or a test can keep them. Without an observer the driver does nothing extra.
//
// Images (grey unless said): "smoothed-source", "local-mean", "normalised", "smoothed-normalised",
// "orientation-field" and "foreground-mask" (orientation codes, bit 7 background), "weakness",
// "oriented-smooth", "edge-density", "density-mean", "binarised", "binarised-again", "majority", "processed",
// "skeleton", "repaired-skeleton". Block codes: "block-orientation". Lists: "singular-points", "minutiae".
// A step that runs twice shows its key twice.
#pragma once

#include <string_view>

#include "RowView.h"
#include "engine/BlockMap.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

class EngineStageObserver {
 public:
  virtual ~EngineStageObserver() = default;
  virtual void Stage(std::string_view /*key*/, const ConstRowView& /*image*/) {}
  virtual void Stage(std::string_view /*key*/, const BlockMap& /*codes*/) {}
  virtual void Stage(std::string_view /*key*/, const SingularPointList& /*points*/) {}
  virtual void Stage(std::string_view /*key*/, const MinutiaList& /*minutiae*/) {}
};

}  // namespace sarn::engine
