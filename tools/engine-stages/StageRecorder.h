// A pass table that runs the engine's own passes and keeps a picture of what each driver step produced.
#pragma once

#include <string>
#include <vector>

#include "engine/EngineFeatures.h"
#include "engine/EnginePasses.h"
#include "fpgen/grey_image.h"

namespace engine_stages {

struct StagePicture {
  std::string name;  // file stem, e.g. "step13-S-oriented-smooth"
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3
};

class StageRecorder {
 public:
  StageRecorder();
  ~StageRecorder();
  StageRecorder(const StageRecorder&) = delete;
  StageRecorder& operator=(const StageRecorder&) = delete;

  // The pass table to give the driver; it records into this recorder while the recorder lives.
  const sarn::engine::EnginePassTable& passes() const { return passes_; }

  const std::vector<StagePicture>& pictures() const { return pictures_; }

  // Called by the recording passes.
  void Grey(const std::string& name, const sarn::engine::RowImage& image);
  void Codes(const std::string& name, const sarn::engine::RowImage& field);
  void Blocks(const std::string& name, const sarn::engine::BlockMap& codes);
  void Skeleton(const std::string& name, const sarn::engine::RowImage& skeleton);
  void MarkedSkeleton(const sarn::engine::MinutiaList& minutiae);

  // What the run has shown so far, for the passes that need it.
  bool contrastNormalised = false;
  bool binarised = false;
  int thinned = 0;
  sarn::engine::SingularPointList singularPoints;
  std::vector<std::uint8_t> lastSkeleton;
  int skeletonWidth = 0;
  int skeletonHeight = 0;

 private:
  void Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgb);
  sarn::engine::EnginePassTable passes_;
  std::vector<StagePicture> pictures_;
};

}  // namespace engine_stages
