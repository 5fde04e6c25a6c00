#include "RecordingPasses.h"

#include <memory>

namespace sarn::engine::testing {
namespace {

std::unique_ptr<Recording> current;

std::string ImageName(const RowImage* image) {
  if (image == nullptr) return "none";
  auto [it, added] = current->names.try_emplace(image, "");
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

std::string N(const RowImage& image) { return ImageName(&image); }
std::string V(int64_t value) { return std::to_string(value); }

void Log(std::string entry) { current->log.push_back(std::move(entry)); }

// Pixel (x, y) of the fill pass's output: a checkerboard of background bits.
uint8_t FilledPixel(int32_t x, int32_t y) { return (x + y) % 2 == 0 ? kBackgroundBit : 0; }
// Pixel (x, y) of the orientation field pass's output.
uint8_t FieldPixel(int32_t x, int32_t y) { return static_cast<uint8_t>((3 * x + y) % 120); }

void BoxSmooth3(RowImage& image) {
  if (current->firstWidth == 0) {
    current->firstWidth = image.width();
    current->firstHeight = image.height();
  }
  Log("boxSmooth3 " + N(image));
}
void BoxMean(RowImage& image, int32_t radius) {
  if (current->names.count(&image) == 0) current->aStartedAsCopyOfS = Pixels(image) == current->sourcePixels;
  Log("boxMean " + N(image) + " " + V(radius));
}
void NormalizeContrast(const RowImage& source, RowImage& mean, int32_t radius) {
  Log("normalizeContrast " + N(source) + " " + N(mean) + " " + V(radius));
}
void BlockOrientation(const RowImage& grey, int32_t flat, BlockMap& codes, BlockMap& weakness) {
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
void OrientationField(RowImage& grey, RowImage& field, int32_t r1, int32_t r2, int32_t flat, bool squared) {
  for (int32_t y = 0; y < field.height(); ++y) {
    for (int32_t x = 0; x < field.width(); ++x) field.at(x, y) = FieldPixel(x, y);
  }
  Log("orientationField " + N(grey) + " " + N(field) + " " + V(r1) + " " + V(r2) + " " + V(flat) + " " +
      V(squared));
}
void LocateSingularPoints(const RowImage& field, SingularPointList& blockPoints, SingularPointList& points) {
  Log("locateSingularPoints " + N(field) + " " + ListName(&blockPoints) + " " + ListName(&points));
}
int32_t ForegroundMask(RowImage& field, const RowImage& weakness, const SingularPointList& points, int32_t half,
                       int32_t limit) {
  Log("foregroundMask " + N(field) + " " + N(weakness) + " " + ListName(&points) + " " + V(half) + " " + V(limit));
  return current->measure;
}
void DilateMask(RowImage& mask, int32_t radius) { Log("dilateMask " + N(mask) + " " + V(radius)); }
void FillMaskHoles(RowImage& map) {
  for (int32_t y = 0; y < map.height(); ++y) {
    for (int32_t x = 0; x < map.width(); ++x) map.at(x, y) = FilledPixel(x, y);
  }
  Log("fillMaskHoles " + N(map));
}
void OrientedSmooth(RowImage& source, const RowImage& field) {
  const bool filled = !current->log.empty() && current->log.back().rfind("fillMaskHoles", 0) == 0;
  if (filled) {
    for (int32_t y = 0; y < field.height(); ++y) {
      for (int32_t x = 0; x < field.width(); ++x) {
        if (field.at(x, y) != (FieldPixel(x, y) | FilledPixel(x, y))) current->filledMaskTakenOver = false;
      }
    }
  }
  Log("orientedSmooth " + N(source) + " " + N(field));
}
void BinarizeTwoMeans(const RowImage& source, RowImage& out, int32_t r1, int32_t r2) {
  Log("binarizeTwoMeans " + N(source) + " " + N(out) + " " + V(r1) + " " + V(r2));
}
void EdgeDensity(RowImage& binary, const RowImage& field, int32_t radius) {
  Log("edgeDensity " + N(binary) + " " + N(field) + " " + V(radius));
}
void AdaptiveBinarize(RowImage& source, const RowImage& density, int32_t t1, int32_t t2, int32_t r1, int32_t r2,
                      int32_t r3) {
  Log("adaptiveBinarize " + N(source) + " " + N(density) + " " + V(t1) + " " + V(t2) + " " + V(r1) + " " + V(r2) +
      " " + V(r3));
}
void BinarizeLocalMean(RowImage& source, int32_t radius) { Log("binarizeLocalMean " + N(source) + " " + V(radius)); }
void BinaryOrientedSmooth(RowImage& source, int32_t radius, int32_t passes) {
  Log("binaryOrientedSmooth " + N(source) + " " + V(radius) + " " + V(passes));
}
void SmoothingLevels(const RowImage& source, RowImage& field, RowImage& levels, const SingularPointList& points,
                     int32_t radius, int32_t hi, int32_t lo, int32_t base, int32_t steps) {
  Log("smoothingLevels " + N(source) + " " + N(field) + " " + N(levels) + " " + ListName(&points) + " " +
      V(radius) + " " + V(hi) + " " + V(lo) + " " + V(base) + " " + V(steps));
}
void LevelSmooth(RowImage& source, const RowImage& field, RowImage& levels) {
  Log("levelSmooth " + N(source) + " " + N(field) + " " + N(levels));
}
void Majority3(RowImage& binary) { Log("majority3 " + N(binary)); }
void MarkBackground(RowImage& image, const RowImage& mask) { Log("markBackground " + N(image) + " " + N(mask)); }
uint8_t EdgeRatio(const RowImage& binary, const RowImage& mask) {
  Log("edgeRatio " + N(binary) + " " + N(mask));
  return current->edgeRatio;
}
void Thin(RowImage& skeleton, int32_t limit) { Log("thin " + N(skeleton) + " " + V(limit)); }
void BridgeGaps(RowImage& skeleton, const RowImage& field) { Log("bridgeGaps " + N(skeleton) + " " + N(field)); }
void RepairJunctions(RowImage& skeleton, const RowImage& field) {
  Log("repairJunctions " + N(skeleton) + " " + N(field));
}
void DetectMinutiae(RowImage& skeleton, const RowImage& field, MinutiaList& minutiae) {
  minutiae.Append({20, 21, 22, 1, 23});
  Log("detectMinutiae " + N(skeleton) + " " + N(field) + " " + ListName(&minutiae));
}
void FilterMinutiae(const RowImage* copy, const RowImage& field, MinutiaList& minutiae, bool pairs, bool good) {
  if (copy != nullptr) current->cIsCopyOfSource = Pixels(*copy) == current->sourcePixels;
  Log("filterMinutiae " + ImageName(copy) + " " + N(field) + " " + ListName(&minutiae) + " " + V(pairs) + " " +
      V(good));
}
void CompactMinutiae(MinutiaList& minutiae) { Log("compactMinutiae " + ListName(&minutiae)); }

}  // namespace

std::vector<uint8_t> Pixels(const RowImage& image) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < image.height(); ++y) pixels.insert(pixels.end(), image.row(y), image.row(y) + image.width());
  return pixels;
}

Recording& StartRecording(const RowImage* source, const EngineFeatures* features) {
  current = std::make_unique<Recording>();
  if (source != nullptr) {
    current->names[source] = "S";
    current->sourcePixels = Pixels(*source);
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
