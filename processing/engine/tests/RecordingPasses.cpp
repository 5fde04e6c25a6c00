#include "RecordingPasses.h"

#include <memory>

namespace sarn::engine::testing {
namespace {

std::unique_ptr<Recording> current;

// Images are told apart by their row arrays, which every view of one image shares.
std::string ImageName(const ConstRowView& image) {
  if (image.rows == nullptr) return "none";
  auto [it, added] = current->names.try_emplace(image.rows, "");
  if (added) it->second = std::string(1, static_cast<char>('A' + current->imagesSeen++));
  return it->second;
}

std::string MapName(const BlockMap& map) {
  auto [it, added] = current->names.try_emplace(&map, "");
  if (added) it->second = current->mapsSeen++ == 0 ? "codes" : "weakness";
  return it->second;
}

std::string ListName(const void* list) {
  auto [it, added] = current->names.try_emplace(list, "blockPoints");
  return it->second;
}

std::string N(const ConstRowView& image) { return ImageName(image); }
std::string V(int64_t value) { return std::to_string(value); }

void Log(std::string entry) { current->log.push_back(std::move(entry)); }

// Pixel (x, y) of the fill pass's output: a checkerboard of background bits.
uint8_t FilledPixel(int32_t x, int32_t y) { return (x + y) % 2 == 0 ? kBackgroundBit : 0; }
// Pixel (x, y) of the orientation field pass's output.
uint8_t FieldPixel(int32_t x, int32_t y) { return static_cast<uint8_t>((3 * x + y) % 120); }

void BoxSmooth3(const RowView& image) {
  if (current->firstWidth == 0) {
    current->firstWidth = image.width;
    current->firstHeight = image.height;
  }
  Log("boxSmooth3 " + N(image));
}
void BoxMean(const RowView& image, int radius) {
  if (current->names.count(image.rows) == 0) current->aStartedAsCopyOfS = Pixels(image) == current->sourcePixels;
  Log("boxMean " + N(image) + " " + V(radius));
}
void NormalizeContrast(const ConstRowView& source, const RowView& mean, int radius) {
  Log("normalizeContrast " + N(source) + " " + N(mean) + " " + V(radius));
}
void BlockOrientation(const ConstRowView& grey, int flat, BlockMap& codes, BlockMap& weakness) {
  for (int32_t by = 0; by < codes.rows(); ++by) {
    for (int32_t bx = 0; bx < codes.columns(); ++bx) codes.at(bx, by) = static_cast<uint8_t>((7 * bx + by) % 120);
  }
  const std::string codesName = MapName(codes);  // named in this order: codes first
  const std::string weaknessName = MapName(weakness);
  Log("blockOrientation " + N(grey) + " " + V(flat) + " " + codesName + " " + weaknessName + " " +
      V(codes.columns()) + "x" + V(codes.rows()));
}
void MaskWeakBlocks(BlockMap& codes, const BlockMap& weakness, int32_t limit) {
  Log("maskWeakBlocks " + MapName(codes) + " " + MapName(const_cast<BlockMap&>(weakness)) + " " + V(limit));
}
void BlockSingularPoints(const BlockMap& codes, SingularPointList& points) {
  Log("blockSingularPoints " + MapName(const_cast<BlockMap&>(codes)) + " " + ListName(&points));
}
void OrientationField(const OrientationFieldSettings& s, const RowView& grey, const RowView& field) {
  for (int32_t y = 0; y < field.height; ++y) {
    for (int32_t x = 0; x < field.width; ++x) field(x, y) = FieldPixel(x, y);
  }
  Log("orientationField " + N(grey) + " " + N(field) + " " + V(s.orientationRadius) + " " + V(s.weaknessRadius) +
      " " + V(s.flatThreshold) + " " + V(s.squaredDifferences));
}
void LocateSingularPoints(const ConstRowView& field, SingularPointList& blockPoints, SingularPointList& points) {
  Log("locateSingularPoints " + N(field) + " " + ListName(&blockPoints) + " " + ListName(&points));
}
int ForegroundMask(const RowView& field, const ConstRowView& weakness, const SingularPointList& points,
                   const ForegroundMaskSettings& s) {
  Log("foregroundMask " + N(field) + " " + N(weakness) + " " + ListName(&points) + " " + V(s.halfWindow) + " " +
      V(s.weaknessLimit));
  return current->measure;
}
void DilateMask(const RowView& mask, int radius) { Log("dilateMask " + N(mask) + " " + V(radius)); }
void FillMaskHoles(const RowView& map) {
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) map(x, y) = FilledPixel(x, y);
  }
  Log("fillMaskHoles " + N(map));
}
void OrientedSmooth(const RowView& source, const ConstRowView& field) {
  const bool filled = !current->log.empty() && current->log.back().rfind("fillMaskHoles", 0) == 0;
  if (filled) {
    for (int32_t y = 0; y < field.height; ++y) {
      for (int32_t x = 0; x < field.width; ++x) {
        if (field(x, y) != (FieldPixel(x, y) | FilledPixel(x, y))) current->filledMaskTakenOver = false;
      }
    }
  }
  Log("orientedSmooth " + N(source) + " " + N(field));
}
void BinarizeTwoMeans(const ConstRowView& source, const RowView& out, int r1, int r2) {
  Log("binarizeTwoMeans " + N(source) + " " + N(out) + " " + V(r1) + " " + V(r2));
}
void EdgeDensity(const RowView& binary, const ConstRowView& field, int radius) {
  Log("edgeDensity " + N(binary) + " " + N(field) + " " + V(radius));
}
void AdaptiveBinarize(const RowView& source, const ConstRowView& density, const AdaptiveBinarizeSettings& s) {
  Log("adaptiveBinarize " + N(source) + " " + N(density) + " " + V(s.denseThreshold) + " " + V(s.sparseThreshold) +
      " " + V(s.smallRadius) + " " + V(s.middleRadius) + " " + V(s.largeRadius));
}
void BinarizeLocalMean(const RowView& source, int radius) { Log("binarizeLocalMean " + N(source) + " " + V(radius)); }
void BinaryOrientedSmooth(const RowView& source, int radius, int passes) {
  Log("binaryOrientedSmooth " + N(source) + " " + V(radius) + " " + V(passes));
}
void SmoothingLevels(const ConstRowView& source, const RowView& field, const RowView& levels,
                     const SingularPointList& points, const SmoothingLevelSettings& s) {
  Log("smoothingLevels " + N(source) + " " + N(field) + " " + N(levels) + " " + ListName(&points) + " " +
      V(s.radius) + " " + V(s.weaknessHigh) + " " + V(s.weaknessLow) + " " + V(s.base) + " " + V(s.steps));
}
void LevelSmooth(const RowView& source, const ConstRowView& field, const RowView& levels) {
  Log("levelSmooth " + N(source) + " " + N(field) + " " + N(levels));
}
void Majority3(const RowView& binary) { Log("majority3 " + N(binary)); }
void MarkBackground(const RowView& image, const ConstRowView& mask) { Log("markBackground " + N(image) + " " + N(mask)); }
int EdgeRatio(const ConstRowView& binary, const ConstRowView& mask) {
  Log("edgeRatio " + N(binary) + " " + N(mask));
  return current->edgeRatio;
}
int Thin(const RowView& skeleton, int limit) {
  Log("thin " + N(skeleton) + " " + V(limit));
  return 0;
}
void BridgeGaps(const RowView& skeleton, const ConstRowView& field) { Log("bridgeGaps " + N(skeleton) + " " + N(field)); }
void RepairJunctions(const RowView& skeleton, const ConstRowView& field) {
  Log("repairJunctions " + N(skeleton) + " " + N(field));
}
void DetectMinutiae(const RowView& skeleton, const ConstRowView& field, MinutiaList& minutiae) {
  minutiae.Append({20, 21, 22, 1, 23});
  Log("detectMinutiae " + N(skeleton) + " " + N(field) + " " + ListName(&minutiae));
}
void FilterMinutiae(const ConstRowView& copy, const ConstRowView& field, MinutiaList& minutiae,
                    const MinutiaFilterSettings& s) {
  if (copy.rows != nullptr) current->cIsCopyOfSource = Pixels(copy) == current->sourcePixels;
  Log("filterMinutiae " + ImageName(copy) + " " + N(field) + " " + ListName(&minutiae) + " " +
      V(s.removeOppositePairs) + " " + V(s.goodImage));
}
void CompactMinutiae(MinutiaList& minutiae) { Log("compactMinutiae " + ListName(&minutiae)); }

}  // namespace

std::vector<uint8_t> Pixels(const ConstRowView& image) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < image.height; ++y) pixels.insert(pixels.end(), image.rows[y], image.rows[y] + image.width);
  return pixels;
}

Recording& StartRecording(const RowImage* source, const EngineFeatures* features) {
  current = std::make_unique<Recording>();
  if (source != nullptr) {
    current->names[source->rows()] = "S";
    current->sourcePixels = Pixels(ViewOf(*source));
  }
  if (features != nullptr) {
    current->names[&features->singular] = "points";
    current->names[&features->minutiae] = "minutiae";
  }
  return *current;
}

const EnginePassTable& RecordingPasses() {
  static constexpr EnginePassTable kPasses = {
      BoxSmooth3,      BoxMean,           NormalizeContrast, BlockOrientation, MaskWeakBlocks,
      BlockSingularPoints, OrientationField, LocateSingularPoints, ForegroundMask, DilateMask,
      FillMaskHoles,   OrientedSmooth,    BinarizeTwoMeans,  EdgeDensity,      AdaptiveBinarize,
      BinarizeLocalMean, BinaryOrientedSmooth, SmoothingLevels, LevelSmooth,    Majority3,
      MarkBackground,  EdgeRatio,         Thin,              BridgeGaps,       RepairJunctions,
      DetectMinutiae,  FilterMinutiae,    CompactMinutiae,
  };
  return kPasses;
}

}  // namespace sarn::engine::testing
