#include "StageRecorder.h"

#include <algorithm>
#include <cstdlib>

namespace engine_stages {
namespace {

using namespace sarn::engine;

std::vector<std::uint8_t> ToRgb(const ConstRowView& image, std::uint8_t (*shade)(std::uint8_t)) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t v = shade(image(x, y));
      rgb.insert(rgb.end(), {v, v, v});
    }
  }
  return rgb;
}

std::uint8_t Plain(std::uint8_t v) { return v; }

// Orientation codes as grey; a flat pixel white and a masked one black.
std::uint8_t CodeShade(std::uint8_t v) {
  if ((v & kBackgroundBit) != 0) return 0;
  if (v == 127) return 255;
  return static_cast<std::uint8_t>(8 + 2 * std::min<int>(v, 119));
}

// The picture each image the run shows becomes: its file stem, and whether it holds orientation codes.
struct ImageStage {
  std::string_view key;
  const char* name;
  bool codes;
};

constexpr ImageStage kImageStages[] = {
    {"smoothed-source", "step02-S-smoothed", false},
    {"local-mean", "step03-A-local-mean", false},
    {"normalised", "step04-A-normalised", false},
    {"smoothed-normalised", "step05-A-smoothed", false},
    {"orientation-field", "step08-B-orientation", true},
    {"weakness", "step08-A-weakness", false},
    {"foreground-mask", "step10-B-foreground-mask", true},
    {"oriented-smooth", "step13-S-oriented-smooth", false},
    {"edge-density", "step14-A-edge-density", false},
    {"density-mean", "step14-A-density-mean", false},
    {"binarised", "step14-S-binarised", false},
    {"binarised-again", "step15-S-binarised-again", false},
    {"majority", "step16-S-majority", false},
    {"processed", "step16-S-processed", false},
    {"skeleton", "step17-A-skeleton", false},
    {"repaired-skeleton", "step17-A-repaired-skeleton", false},
};

}  // namespace

void StageRecorder::Stage(std::string_view key, const ConstRowView& image) {
  for (const ImageStage& stage : kImageStages) {
    if (stage.key == key) Add(stage.name, image.width, image.height, ToRgb(image, stage.codes ? CodeShade : Plain));
  }
  if (key == "repaired-skeleton") KeepSkeleton(image);
}

void StageRecorder::Stage(std::string_view key, const BlockMap& codes) {
  if (key == "block-orientation") Blocks("step06-block-orientation", codes);
}

void StageRecorder::Stage(std::string_view key, const SingularPointList& points) {
  if (key == "singular-points") singularPoints_ = points;
}

void StageRecorder::Stage(std::string_view key, const MinutiaList& minutiae) {
  if (key == "minutiae") MarkedSkeleton(minutiae);
}

void StageRecorder::Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgb) {
  auto same = std::find_if(pictures_.begin(), pictures_.end(), [&](const StagePicture& p) { return p.name == name; });
  if (same != pictures_.end()) {
    same->rgb = std::move(rgb);  // a step that runs a pass twice keeps its last picture
    return;
  }
  pictures_.push_back({name, width, height, std::move(rgb)});
}

void StageRecorder::Blocks(const std::string& name, const BlockMap& codes) {
  const int side = kEngineBlockSide;
  const int width = codes.columns() * side;
  const int height = codes.rows() * side;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t code = codes.at(x / side, y / side);
      const std::uint8_t v = code == 255 ? 0 : CodeShade(code);
      rgb.insert(rgb.end(), {v, v, v});
    }
  }
  Add(name, width, height, std::move(rgb));
}

void StageRecorder::KeepSkeleton(const ConstRowView& skeleton) {
  skeletonWidth_ = skeleton.width;
  skeletonHeight_ = skeleton.height;
  skeleton_.clear();
  for (int y = 0; y < skeleton.height; ++y)
    for (int x = 0; x < skeleton.width; ++x) skeleton_.push_back(skeleton(x, y));
}

void StageRecorder::MarkedSkeleton(const MinutiaList& minutiae) {
  const int w = skeletonWidth_;
  const int h = skeletonHeight_;
  if (w == 0 || h == 0) return;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(skeleton_.size() * 3);
  for (const std::uint8_t v : skeleton_) {
    const std::uint8_t shade = v == 0 ? 0 : 230;
    rgb.insert(rgb.end(), {shade, shade, shade});
  }
  auto paint = [&](int cx, int cy, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
      for (int x = cx - radius; x <= cx + radius; ++x) {
        const bool onRing = std::max(std::abs(x - cx), std::abs(y - cy)) == radius;
        if (!onRing || x < 0 || y < 0 || x >= w || y >= h) continue;
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
      }
    }
  };
  for (int i = 0; i < minutiae.Count(); ++i) {
    const bool ending = minutiae.type[i] == kMinutiaEnding;
    paint(minutiae.x[i], minutiae.y[i], 3, ending ? 220 : 0, 0, ending ? 0 : 220);
  }
  for (int i = 0; i < singularPoints_.Count(); ++i) {
    const bool core = singularPoints_.type[i] == kSingularCore;
    paint(singularPoints_.x[i], singularPoints_.y[i], 7, 0, core ? 180 : 120, core ? 0 : 120);
  }
  Add("step18-minutiae-and-singular-points", w, h, std::move(rgb));
}

}  // namespace engine_stages
