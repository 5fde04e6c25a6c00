// An observer of the minutiae engine's extraction run that keeps a picture of what each driver step produced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineFeatures.h"
#include "engine/EngineStageObserver.h"

namespace engine_stages {

struct StagePicture {
  std::string name;  // file stem, e.g. "step13-S-oriented-smooth"
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3
};

class StageRecorder : public sarn::engine::EngineStageObserver {
 public:
  const std::vector<StagePicture>& pictures() const { return pictures_; }

  void Stage(std::string_view key, const sarn::engine::ConstRowView& image) override;
  void Stage(std::string_view key, const sarn::engine::BlockMap& codes) override;
  void Stage(std::string_view key, const sarn::engine::SingularPointList& points) override;
  void Stage(std::string_view key, const sarn::engine::MinutiaList& minutiae) override;

 private:
  void Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgb);
  void Blocks(const std::string& name, const sarn::engine::BlockMap& codes);
  void KeepSkeleton(const sarn::engine::ConstRowView& skeleton);
  void MarkedSkeleton(const sarn::engine::MinutiaList& minutiae);

  std::vector<StagePicture> pictures_;
  sarn::engine::SingularPointList singularPoints_;
  std::vector<std::uint8_t> skeleton_;  // the repaired skeleton, for the minutiae picture
  int skeletonWidth_ = 0;
  int skeletonHeight_ = 0;
};

}  // namespace engine_stages
