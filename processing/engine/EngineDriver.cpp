// The fixed order of an extraction run and the images each pass gets, named by what they hold at each step.
#include "engine/EngineDriver.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/BlockMap.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

constexpr int32_t kSmallestSide = 16;
constexpr int32_t kLargestSide = 2048;

// The run's row images. The source turns from grey to binary to the processed image. The first work image holds
// the local mean, the normalised grey image, the weakness map, the binary image and the edge density, the
// smoothing levels and finally the skeleton; the second one the orientation field from step 8 on. The copy of
// the source exists only with parameter 10019.
struct WorkImages {
  RowImage& source;
  RowImage first;
  RowImage second;
  std::optional<RowImage> sourceCopy;
};

// Hands a step's result to the observer, when there is one.
class Stages {
 public:
  explicit Stages(EngineStageObserver* observer) : observer_(observer) {}
  template <typename Result>
  void Show(std::string_view key, const Result& result) const {
    if (observer_ != nullptr) observer_->Stage(key, result);
  }

 private:
  EngineStageObserver* observer_;
};

struct Run {
  const EnginePassTable& passes;
  const ExtractionSettings& settings;
  const Stages& stages;
  WorkImages& work;
  EngineFeatures& out;
};

// Steps 2 to 5: the smoothed source, its local mean and the normalised grey image, smoothed again.
void SmoothAndNormalise(const Run& run) {
  const EnginePassTable& passes = run.passes;
  const RowView source = ViewOf(run.work.source);
  passes.boxSmooth3(source);
  if (run.settings.extraSmoothing) passes.boxSmooth3(source);
  run.stages.Show("smoothed-source", source);
  EngineCopyRows(run.work.source, run.work.first);
  const RowView mean = ViewOf(run.work.first);
  passes.boxMean(mean, run.settings.meanRadius);
  run.stages.Show("local-mean", mean);
  passes.normalizeContrast(source, mean, run.settings.contrastRadius);
  const RowView normalised = mean;
  run.stages.Show("normalised", normalised);
  for (int pass = 0; pass < (run.settings.extraSmoothing ? 3 : 2); ++pass) passes.boxSmooth3(normalised);
  run.stages.Show("smoothed-normalised", normalised);
}

// Steps 6 and 7: block orientations into the feature set's grid, and the block singular points.
bool RunBlockPasses(const Run& run, SingularPointList& blockPoints) {
  const ConstRowView grey = ViewOf(std::as_const(run.work.first));
  const BlockGridSize grid = EngineBlockGrid(grey.width, grey.height);
  std::optional<BlockMap> codes = EngineCreateBlockMap(grid.columns, grid.rows);
  std::optional<BlockMap> weakness = EngineCreateBlockMap(grid.columns, grid.rows);
  if (!codes || !weakness) return false;
  run.passes.blockOrientation(grey, run.settings.blockFlatThreshold, *codes, *weakness);
  run.passes.maskWeakBlocks(*codes, *weakness, run.settings.blockWeaknessLimit);
  run.stages.Show("block-orientation", *codes);
  OrientationGrid& orientation = run.out.orientation;
  orientation.columns = std::min(grid.columns, kEngineGridSide);
  orientation.rows = std::min(grid.rows, kEngineGridSide);
  for (int32_t by = 0; by < orientation.rows; ++by) {
    for (int32_t bx = 0; bx < orientation.columns; ++bx) orientation.cells[by][bx] = codes->at(bx, by);
  }
  run.passes.blockSingularPoints(*codes, blockPoints);
  return true;
}

// Step 12: the background enclosed by the finger becomes foreground; the fill runs on a copy of the field.
void FillMaskHoles(const Run& run) {
  const RowView field = ViewOf(run.work.second);
  const RowView filled = ViewOf(run.work.first);
  EngineCopyRows(run.work.second, run.work.first);
  run.passes.fillMaskHoles(filled);
  for (int32_t y = 0; y < field.height; ++y) {
    uint8_t* codes = field.rows[y];
    const uint8_t* background = filled.rows[y];
    for (int32_t x = 0; x < field.width; ++x) {
      codes[x] = static_cast<uint8_t>((codes[x] & ~kBackgroundBit) | (background[x] & kBackgroundBit));
    }
  }
}

// Steps 8 to 12: orientation field, singular points and the foreground mask; returns the measure.
int RunFieldPasses(const Run& run, SingularPointList& blockPoints) {
  const EnginePassTable& passes = run.passes;
  const RowView grey = ViewOf(run.work.first);
  const RowView field = ViewOf(run.work.second);
  passes.orientationField(run.settings.orientationField, grey, field);
  run.stages.Show("orientation-field", field);
  const RowView weakness = grey;
  run.stages.Show("weakness", weakness);
  passes.locateSingularPoints(field, blockPoints, run.out.singular);
  run.stages.Show("singular-points", run.out.singular);
  const int measure = passes.foregroundMask(field, weakness, run.out.singular, run.settings.foregroundMask);
  if (run.settings.dilateMask) passes.dilateMask(field, kMaskDilationRadius);
  if (run.settings.fillMaskHoles) FillMaskHoles(run);
  run.stages.Show("foreground-mask", field);
  return measure;
}

void Binarize(const Run& run, std::string_view key) {
  const RowView source = ViewOf(run.work.source);
  const ConstRowView density = ViewOf(std::as_const(run.work.first));
  if (run.settings.twoMeanBinarize) {
    run.passes.adaptiveBinarize(source, density, run.settings.binarize);
  } else {
    run.passes.binarizeLocalMean(source, run.settings.binarize.middleRadius);
  }
  run.stages.Show(key, source);
}

// Steps 13 to 15: smoothing along the field and binarisation, with the optional second smoothing.
void RunBinarizePasses(const Run& run) {
  const EnginePassTable& passes = run.passes;
  const ExtractionSettings& settings = run.settings;
  const RowView source = ViewOf(run.work.source);
  const RowView field = ViewOf(run.work.second);
  passes.orientedSmooth(source, field);
  run.stages.Show("oriented-smooth", source);
  if (settings.twoMeanBinarize) {
    const RowView density = ViewOf(run.work.first);
    passes.binarizeTwoMeans(source, density, settings.binarize.smallRadius, settings.binarize.largeRadius);
    passes.edgeDensity(density, field, settings.edgeDensityRadius);
    run.stages.Show("edge-density", density);
    passes.boxMean(density, settings.densityMeanRadius);
    run.stages.Show("density-mean", density);
  }
  Binarize(run, "binarised");
  if (!settings.SmoothesBinaryAgain()) return;
  if (settings.binarySmoothPasses != 0) {
    passes.binaryOrientedSmooth(source, settings.binarySmoothRadius, settings.binarySmoothPasses);
  }
  if (settings.SmoothesByLevel()) {
    const RowView levels = ViewOf(run.work.first);
    passes.smoothingLevels(source, field, levels, run.out.singular, settings.levels);
    passes.levelSmooth(source, field, levels);
  }
  Binarize(run, "binarised-again");
}

// Steps 16 to 18: the processed image, the skeleton and its minutiae.
void RunMinutiaPasses(const Run& run, int measure) {
  const EnginePassTable& passes = run.passes;
  const RowView processed = ViewOf(run.work.source);
  const ConstRowView field = ViewOf(std::as_const(run.work.second));
  passes.majority3(processed);
  run.stages.Show("majority", processed);
  EngineCopyRows(run.work.source, run.work.first);
  const RowView skeleton = ViewOf(run.work.first);
  passes.markBackground(processed, field);
  run.stages.Show("processed", processed);
  run.out.header = static_cast<uint8_t>(passes.edgeRatio(skeleton, field));
  passes.thin(skeleton, run.settings.thinIterations);
  run.stages.Show("skeleton", skeleton);
  passes.bridgeGaps(skeleton, field);
  passes.repairJunctions(skeleton, field);
  run.stages.Show("repaired-skeleton", skeleton);
  passes.detectMinutiae(skeleton, field, run.out.minutiae);
  const bool goodImage = run.settings.keepSourceCopy && measure < kGoodImageMeasure;
  const ConstRowView sourceCopy = run.work.sourceCopy ? ViewOf(std::as_const(*run.work.sourceCopy)) : ConstRowView{};
  passes.filterMinutiae(sourceCopy, field, run.out.minutiae, {run.settings.oppositePairFilter, goodImage});
  passes.compactMinutiae(run.out.minutiae);
  run.stages.Show("minutiae", run.out.minutiae);
}

void ResetFeatures(EngineFeatures& out) {
  out.header = 0;
  out.minutiae.Clear();
  out.singular.Clear();
  out.orientation.columns = 0;
  out.orientation.rows = 0;
  std::memset(out.orientation.cells, kEngineEmptyCell, sizeof out.orientation.cells);
}

int32_t Extract(const EnginePassTable& passes, RowImage& source, EngineFeatures& out,
                const ExtractionSettings& settings, const Stages& stages) {
  const int32_t w = source.width();
  const int32_t h = source.height();
  if (w < kSmallestSide || w > kLargestSide || h < kSmallestSide || h > kLargestSide) return kEngineBadWorkingSize;
  std::optional<RowImage> first = EngineCreateRows(w, h);
  std::optional<RowImage> second = EngineCreateRows(w, h);
  if (!first || !second) return kEngineOutOfMemory;
  WorkImages work{source, std::move(*first), std::move(*second), std::nullopt};
  if (settings.keepSourceCopy) {
    work.sourceCopy = EngineCreateRows(w, h);
    if (!work.sourceCopy) return kEngineOutOfMemory;
    EngineCopyRows(source, *work.sourceCopy);
  }
  ResetFeatures(out);
  const Run run{passes, settings, stages, work, out};
  SmoothAndNormalise(run);
  SingularPointList blockPoints;
  if (!RunBlockPasses(run, blockPoints)) return kEngineOutOfMemory;
  const int measure = RunFieldPasses(run, blockPoints);
  RunBinarizePasses(run);
  RunMinutiaPasses(run, measure);
  if (settings.rawMeasure) return measure;
  return measure < settings.foregroundLimit ? 1 : 0;
}

}  // namespace

int32_t EngineExtractWith(const EnginePassTable& passes, RowImage& source, EngineFeatures& out,
                          const EngineContext& ctx, EngineStageObserver* observer) {
  try {
    return Extract(passes, source, out, ExtractionSettingsOf(ctx), Stages(observer));
  } catch (const std::bad_alloc&) {
    return kEngineOutOfMemory;
  }
}

int32_t EngineExtract(RowImage& source, EngineFeatures& out, const EngineContext& ctx) {
  return EngineExtractWith(EngineDefaultPasses(), source, out, ctx);
}

}  // namespace sarn::engine
