// The fixed order of an extraction run and the buffers each pass gets.
#include "engine/EngineDriver.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "engine/BlockMap.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

constexpr int32_t kSmallestSide = 16;
constexpr int32_t kLargestSide = 2048;

struct WorkImages {
  RowImage& s;
  RowImage a;
  RowImage b;
  std::optional<RowImage> c;
};

bool On(int32_t flag) { return flag != 0; }

// Steps 6 and 7: block orientations into the feature set's grid, and the block singular points.
bool RunBlockPasses(const EnginePassTable& passes, const RowImage& a, EngineFeatures& out,
                    SingularPointList& blockPoints, const EngineContext& ctx) {
  const BlockGridSize grid = EngineBlockGrid(a.width(), a.height());
  std::optional<BlockMap> codes = EngineCreateBlockMap(grid.columns, grid.rows);
  std::optional<BlockMap> weakness = EngineCreateBlockMap(grid.columns, grid.rows);
  if (!codes || !weakness) return false;
  passes.blockOrientation(a, ctx.blockFlatThreshold, *codes, *weakness);
  passes.maskWeakBlocks(*codes, *weakness, ctx.blockWeaknessLimit);
  OrientationGrid& orientation = out.orientation;
  orientation.columns = std::min(grid.columns, kEngineGridSide);
  orientation.rows = std::min(grid.rows, kEngineGridSide);
  for (int32_t by = 0; by < orientation.rows; ++by) {
    for (int32_t bx = 0; bx < orientation.columns; ++bx) orientation.cells[by][bx] = codes->at(bx, by);
  }
  passes.blockSingularPoints(*codes, blockPoints);
  return true;
}

// Steps 8 to 12: orientation field, singular points and the foreground mask; returns the measure.
int32_t RunFieldPasses(const EnginePassTable& passes, WorkImages& work, EngineFeatures& out,
                       SingularPointList& blockPoints, const EngineContext& ctx) {
  passes.orientationField(work.a, work.b, ctx.orientationRadius, ctx.weaknessRadius, ctx.pixelFlatThreshold,
                          On(ctx.squaredDifferences));
  passes.locateSingularPoints(work.b, blockPoints, out.singular);
  const int32_t measure =
      passes.foregroundMask(work.b, work.a, out.singular, ctx.maskHalfWindow, ctx.maskWeaknessLimit);
  if (On(ctx.dilateMask)) passes.dilateMask(work.b, kMaskDilationRadius);
  if (On(ctx.fillMaskHoles)) {
    EngineCopyRows(work.b, work.a);
    passes.fillMaskHoles(work.a);
    for (int32_t y = 0; y < work.b.height(); ++y) {
      uint8_t* field = work.b.row(y);
      const uint8_t* filled = work.a.row(y);
      for (int32_t x = 0; x < work.b.width(); ++x) {
        field[x] = static_cast<uint8_t>((field[x] & ~kBackgroundBit) | (filled[x] & kBackgroundBit));
      }
    }
  }
  return measure;
}

void Binarize(const EnginePassTable& passes, WorkImages& work, const EngineContext& ctx) {
  if (On(ctx.twoMeanBinarize)) {
    passes.adaptiveBinarize(work.s, work.a, ctx.densityHigh, ctx.densityLow, ctx.binarizeRadiusSmall,
                            ctx.binarizeRadiusMiddle, ctx.binarizeRadiusLarge);
  } else {
    passes.binarizeLocalMean(work.s, ctx.binarizeRadiusMiddle);
  }
}

// Steps 13 to 15: smoothing along the field and binarisation, with the optional second smoothing.
void RunBinarizePasses(const EnginePassTable& passes, WorkImages& work, const EngineFeatures& out,
                       const EngineContext& ctx) {
  passes.orientedSmooth(work.s, work.b);
  if (On(ctx.twoMeanBinarize)) {
    passes.binarizeTwoMeans(work.s, work.a, ctx.binarizeRadiusSmall, ctx.binarizeRadiusLarge);
    passes.edgeDensity(work.a, work.b, ctx.edgeDensityRadius);
    passes.boxMean(work.a, ctx.densityMeanRadius);
  }
  Binarize(passes, work, ctx);
  const int64_t levelSum = int64_t{ctx.levelBase} + ctx.levelSteps;
  if (int64_t{ctx.binarySmoothPasses} + levelSum == 0) return;
  if (ctx.binarySmoothPasses != 0) passes.binaryOrientedSmooth(work.s, ctx.binarySmoothRadius, ctx.binarySmoothPasses);
  if (levelSum != 0) {
    passes.smoothingLevels(work.s, work.b, work.a, out.singular, ctx.levelRadius, ctx.levelWeaknessHigh,
                           ctx.levelWeaknessLow, ctx.levelBase, ctx.levelSteps);
    passes.levelSmooth(work.s, work.b, work.a);
  }
  Binarize(passes, work, ctx);
}

// Steps 16 to 18: the processed image, the skeleton and its minutiae.
void RunMinutiaPasses(const EnginePassTable& passes, WorkImages& work, EngineFeatures& out, int32_t measure,
                      const EngineContext& ctx) {
  passes.majority3(work.s);
  EngineCopyRows(work.s, work.a);
  passes.markBackground(work.s, work.b);
  out.header = passes.edgeRatio(work.a, work.b);
  passes.thin(work.a, ctx.thinIterations);
  passes.bridgeGaps(work.a, work.b);
  passes.repairJunctions(work.a, work.b);
  passes.detectMinutiae(work.a, work.b, out.minutiae);
  const bool goodImage = On(ctx.keepSourceCopy) && measure < kGoodImageMeasure;
  passes.filterMinutiae(work.c ? &*work.c : nullptr, work.b, out.minutiae, On(ctx.oppositePairFilter), goodImage);
  passes.compactMinutiae(out.minutiae);
}

void ResetFeatures(EngineFeatures& out) {
  out.header = 0;
  out.minutiae.Clear();
  out.singular.Clear();
  out.orientation.columns = 0;
  out.orientation.rows = 0;
  std::memset(out.orientation.cells, kEngineEmptyCell, sizeof out.orientation.cells);
}

int32_t Run(const EnginePassTable& passes, RowImage& source, EngineFeatures& out, const EngineContext& ctx) {
  const int32_t w = source.width();
  const int32_t h = source.height();
  if (w < kSmallestSide || w > kLargestSide || h < kSmallestSide || h > kLargestSide) return kEngineBadWorkingSize;
  std::optional<RowImage> a = EngineCreateRows(w, h);
  std::optional<RowImage> b = EngineCreateRows(w, h);
  if (!a || !b) return kEngineOutOfMemory;
  WorkImages work{source, std::move(*a), std::move(*b), std::nullopt};
  if (On(ctx.keepSourceCopy)) {
    work.c = EngineCreateRows(w, h);
    if (!work.c) return kEngineOutOfMemory;
    EngineCopyRows(source, *work.c);
  }
  ResetFeatures(out);
  passes.boxSmooth3(work.s);
  if (On(ctx.extraSmoothing)) passes.boxSmooth3(work.s);
  EngineCopyRows(work.s, work.a);
  passes.boxMean(work.a, ctx.meanRadius);
  passes.normalizeContrast(work.s, work.a, ctx.contrastRadius);
  for (int pass = 0; pass < (On(ctx.extraSmoothing) ? 3 : 2); ++pass) passes.boxSmooth3(work.a);

  SingularPointList blockPoints;
  if (!RunBlockPasses(passes, work.a, out, blockPoints, ctx)) return kEngineOutOfMemory;
  const int32_t measure = RunFieldPasses(passes, work, out, blockPoints, ctx);
  RunBinarizePasses(passes, work, out, ctx);
  RunMinutiaPasses(passes, work, out, measure, ctx);
  if (On(ctx.rawMeasure)) return measure;
  return measure < ctx.foregroundLimit ? 1 : 0;
}

}  // namespace

int32_t EngineExtractWith(const EnginePassTable& passes, RowImage& source, EngineFeatures& out,
                          const EngineContext& ctx) {
  try {
    return Run(passes, source, out, ctx);
  } catch (const std::bad_alloc&) {
    return kEngineOutOfMemory;
  }
}

int32_t EngineExtract(RowImage& source, EngineFeatures& out, const EngineContext& ctx) {
  return EngineExtractWith(EngineDefaultPasses(), source, out, ctx);
}

}  // namespace sarn::engine
