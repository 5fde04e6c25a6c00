#include "StageRecorder.h"

#include <algorithm>

#include "engine/EnginePassFunctions.h"

namespace engine_stages {
namespace {

using namespace sarn::engine;

StageRecorder* gRecorder = nullptr;

const EnginePassTable& Own() { return EngineDefaultPasses(); }

std::vector<std::uint8_t> ToRgb(const RowImage& image, std::uint8_t (*shade)(std::uint8_t)) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(image.width()) * image.height() * 3);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t v = shade(image.at(x, y));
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

void BoxSmooth3(RowImage& image) {
  Own().boxSmooth3(image);
  gRecorder->Grey(gRecorder->contrastNormalised ? "step05-A-smoothed" : "step02-S-smoothed", image);
}
void BoxMean(RowImage& image, int32_t radius) {
  Own().boxMean(image, radius);
  gRecorder->Grey(gRecorder->contrastNormalised ? "step14-A-density-mean" : "step03-A-local-mean", image);
}
void NormalizeContrast(const RowImage& source, RowImage& mean, int32_t radius) {
  Own().normalizeContrast(source, mean, radius);
  gRecorder->contrastNormalised = true;
  gRecorder->Grey("step04-A-normalised", mean);
}
void MaskWeakBlocks(BlockMap& codes, const BlockMap& weakness, int32_t limit) {
  Own().maskWeakBlocks(codes, weakness, limit);
  gRecorder->Blocks("step06-block-orientation", codes);
}
void OrientationField(RowImage& grey, RowImage& field, int32_t r1, int32_t r2, int32_t flat, bool squared) {
  Own().orientationField(grey, field, r1, r2, flat, squared);
  gRecorder->Codes("step08-B-orientation", field);
  gRecorder->Grey("step08-A-weakness", grey);
}
void LocateSingularPoints(const RowImage& field, SingularPointList& blocks, SingularPointList& points) {
  Own().locateSingularPoints(field, blocks, points);
  gRecorder->singularPoints = points;
}
int32_t ForegroundMask(RowImage& field, const RowImage& weakness, const SingularPointList& points, int32_t r,
                       int32_t limit) {
  const int32_t measure = Own().foregroundMask(field, weakness, points, r, limit);
  gRecorder->Codes("step10-B-foreground-mask", field);
  return measure;
}
void OrientedSmooth(RowImage& source, const RowImage& field) {
  Own().orientedSmooth(source, field);
  gRecorder->Grey("step13-S-oriented-smooth", source);
}
void EdgeDensity(RowImage& binary, const RowImage& field, int32_t radius) {
  Own().edgeDensity(binary, field, radius);
  gRecorder->Grey("step14-A-edge-density", binary);
}
void AdaptiveBinarize(RowImage& source, const RowImage& density, int32_t hi, int32_t lo, int32_t r1, int32_t r2,
                      int32_t r3) {
  Own().adaptiveBinarize(source, density, hi, lo, r1, r2, r3);
  gRecorder->Grey(gRecorder->binarised ? "step15-S-binarised-again" : "step14-S-binarised", source);
  gRecorder->binarised = true;
}
void BinarizeLocalMean(RowImage& source, int32_t radius) {
  Own().binarizeLocalMean(source, radius);
  gRecorder->Grey(gRecorder->binarised ? "step15-S-binarised-again" : "step14-S-binarised", source);
  gRecorder->binarised = true;
}
void Majority3(RowImage& binary) {
  Own().majority3(binary);
  gRecorder->Grey("step16-S-majority", binary);
}
void MarkBackground(RowImage& image, const RowImage& mask) {
  Own().markBackground(image, mask);
  gRecorder->Grey("step16-S-processed", image);
}
void Thin(RowImage& skeleton, int32_t limit) {
  Own().thin(skeleton, limit);
  gRecorder->Skeleton("step17-A-skeleton", skeleton);
}
void RepairJunctions(RowImage& skeleton, const RowImage& field) {
  Own().repairJunctions(skeleton, field);
  gRecorder->Skeleton("step17-A-repaired-skeleton", skeleton);
}
void CompactMinutiae(MinutiaList& minutiae) {
  Own().compactMinutiae(minutiae);
  gRecorder->MarkedSkeleton(minutiae);
}

}  // namespace

StageRecorder::StageRecorder() : passes_(EngineDefaultPasses()) {
  gRecorder = this;
  passes_.boxSmooth3 = BoxSmooth3;
  passes_.boxMean = BoxMean;
  passes_.normalizeContrast = NormalizeContrast;
  passes_.maskWeakBlocks = MaskWeakBlocks;
  passes_.orientationField = OrientationField;
  passes_.locateSingularPoints = LocateSingularPoints;
  passes_.foregroundMask = ForegroundMask;
  passes_.orientedSmooth = OrientedSmooth;
  passes_.edgeDensity = EdgeDensity;
  passes_.adaptiveBinarize = AdaptiveBinarize;
  passes_.binarizeLocalMean = BinarizeLocalMean;
  passes_.majority3 = Majority3;
  passes_.markBackground = MarkBackground;
  passes_.thin = Thin;
  passes_.repairJunctions = RepairJunctions;
  passes_.compactMinutiae = CompactMinutiae;
}

StageRecorder::~StageRecorder() { gRecorder = nullptr; }

void StageRecorder::Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgb) {
  auto same = std::find_if(pictures_.begin(), pictures_.end(), [&](const StagePicture& p) { return p.name == name; });
  if (same != pictures_.end()) {
    same->rgb = std::move(rgb);  // a step that runs a pass twice keeps its last picture
    return;
  }
  pictures_.push_back({name, width, height, std::move(rgb)});
}

void StageRecorder::Grey(const std::string& name, const RowImage& image) {
  Add(name, image.width(), image.height(), ToRgb(image, Plain));
}

void StageRecorder::Codes(const std::string& name, const RowImage& field) {
  Add(name, field.width(), field.height(), ToRgb(field, CodeShade));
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

void StageRecorder::Skeleton(const std::string& name, const RowImage& skeleton) {
  Add(name, skeleton.width(), skeleton.height(), ToRgb(skeleton, Plain));
  skeletonWidth = skeleton.width();
  skeletonHeight = skeleton.height();
  lastSkeleton.clear();
  for (int y = 0; y < skeleton.height(); ++y)
    for (int x = 0; x < skeleton.width(); ++x) lastSkeleton.push_back(skeleton.at(x, y));
}

void StageRecorder::MarkedSkeleton(const MinutiaList& minutiae) {
  const int w = skeletonWidth;
  const int h = skeletonHeight;
  if (w == 0 || h == 0) return;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(lastSkeleton.size() * 3);
  for (const std::uint8_t v : lastSkeleton) {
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
  for (int i = 0; i < singularPoints.Count(); ++i) {
    const bool core = singularPoints.type[i] == kSingularCore;
    paint(singularPoints.x[i], singularPoints.y[i], 7, 0, core ? 180 : 120, core ? 0 : 120);
  }
  Add("step18-minutiae-and-singular-points", w, h, std::move(rgb));
}

}  // namespace engine_stages
