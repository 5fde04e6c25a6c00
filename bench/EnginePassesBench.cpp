// The engine's extraction on seeded synthetic fingers of 388 x 374, 320 x 480 and 500 x 500: the whole image entry
// point on one thread and on all, windowed means at growing radii (the cost must not grow with the radius) and the
// passes on their own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BandThreads.h"
#include "EngineFinger.h"
#include "Binarization.h"
#include "BlockOrientation.h"
#include "engine/EnginePassFunctions.h"
#include "ForegroundMask.h"
#include "MinutiaDetection.h"
#include "OrientationField.h"
#include "RidgeSmoothing.h"
#include "SingularPoints.h"
#include "SkeletonRepair.h"
#include "Smoothing.h"
#include "Thinning.h"
#include "core/RowBands.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"

namespace {

using namespace sarn::engine;

constexpr int kWidth = 320;
constexpr int kHeight = 480;

// A row image owned by the benchmark.
struct BenchImage {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t*> rows;
  explicit BenchImage(const std::vector<std::uint8_t>& source) : pixels(source), rows(kHeight) {
    for (int y = 0; y < kHeight; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * kWidth;
  }
  RowView view() { return RowView{rows.data(), kWidth, kHeight}; }
};

const std::vector<std::uint8_t>& RidgePixels() {
  static const std::vector<std::uint8_t> pixels = sarn::bench::EngineFingerPixels(kWidth, kHeight);
  return pixels;
}

// Arguments width, height and threads: 1 runs every pass on the calling thread, 0 lets the passes' row bands use
// every thread of the shared pool.
void EnhanceSyntheticFinger(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const sarn::bench::BandThreads threads(state.range(2));
  const std::vector<std::uint8_t> finger = sarn::bench::EngineFingerPixels(width, height);
  std::vector<std::uint8_t> out(kEngineTemplateMaxBytes);
  EngineInit();
  for (auto _ : state) {
    std::vector<std::uint8_t> image = finger;
    std::int32_t size = 0;
    benchmark::DoNotOptimize(EngineEnhanceImage(width, height, image, 500, out, &size, nullptr));
  }
  EngineTerminate();
  state.counters["threads"] = static_cast<double>(threads.Count());
}
BENCHMARK(EnhanceSyntheticFinger)
    ->ArgNames({"width", "height", "threads"})
    ->Args({388, 374, 1})
    ->Args({388, 374, 0})
    ->Args({320, 480, 1})
    ->Args({320, 480, 0})
    ->Args({500, 500, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BoxMeanByRadius(benchmark::State& state) {
  BenchImage image(RidgePixels());
  for (auto _ : state) EngineBoxMean(image.view(), static_cast<int>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BoxMeanByRadius)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

void OrientationFieldPass(benchmark::State& state) {
  for (auto _ : state) {
    BenchImage a(RidgePixels());
    BenchImage b(RidgePixels());
    EngineOrientationField(DefaultExtractionSettings().orientationField, a.view(), b.view());
  }
}
BENCHMARK(OrientationFieldPass)->Unit(benchmark::kMillisecond);

void BlockOrientationPass(benchmark::State& state) {
  BenchImage a(RidgePixels());
  for (auto _ : state) {
    const BlockGridSize grid = EngineBlockGrid(kWidth, kHeight);
    BlockMap codes = *EngineCreateBlockMap(grid.columns, grid.rows);
    BlockMap weakness = *EngineCreateBlockMap(grid.columns, grid.rows);
    EngineBlockOrientation(a.view(), 17, codes, weakness);
    EngineMaskWeakBlocks(codes, weakness, 207);
    benchmark::DoNotOptimize(codes.at(0, 0));
  }
}
BENCHMARK(BlockOrientationPass)->Unit(benchmark::kMillisecond);

void OrientedSmoothPass(benchmark::State& state) {
  BenchImage b(RidgePixels());
  EngineOrientationField(DefaultExtractionSettings().orientationField, BenchImage(RidgePixels()).view(), b.view());
  for (auto _ : state) {
    BenchImage s(RidgePixels());
    EngineOrientedSmooth(s.view(), b.view());
  }
}
BENCHMARK(OrientedSmoothPass)->Unit(benchmark::kMillisecond);

// The second smoothing of the binarised ridges: two passes along their own orientation, then the levels and
// the smoothing by level.
void RidgeSmoothingPasses(benchmark::State& state) {
  BenchImage binary(RidgePixels());
  EngineBinarizeLocalMean(binary.view(), 5);
  BenchImage field(RidgePixels());
  EngineOrientationField(DefaultExtractionSettings().orientationField, BenchImage(RidgePixels()).view(), field.view());
  const SingularPointList points;
  for (auto _ : state) {
    BenchImage s(binary.pixels);
    BenchImage b(field.pixels);
    BenchImage a(std::vector<std::uint8_t>(kWidth * kHeight, 0));
    EngineBinaryOrientedSmooth(s.view(), 12, 2);
    EngineSmoothingLevels(s.view(), b.view(), a.view(), points, DefaultExtractionSettings().levels);
    EngineLevelSmooth(s.view(), b.view(), a.view());
    benchmark::DoNotOptimize(s.pixels.data());
  }
}
BENCHMARK(RidgeSmoothingPasses)->Unit(benchmark::kMillisecond);

void AdaptiveBinarizationPasses(benchmark::State& state) {
  BenchImage b(std::vector<std::uint8_t>(kWidth * kHeight, 30));
  for (auto _ : state) {
    BenchImage s(RidgePixels());
    BenchImage a(RidgePixels());
    EngineBinarizeTwoMeans(s.view(), a.view(), 3, 7);
    EngineEdgeDensity(a.view(), b.view(), 16);
    EngineBoxMean(a.view(), 16);
    EngineAdaptiveBinarize(s.view(), a.view(), DefaultExtractionSettings().binarize);
  }
}
BENCHMARK(AdaptiveBinarizationPasses)->Unit(benchmark::kMillisecond);

void SkeletonPasses(benchmark::State& state) {
  BenchImage binary(RidgePixels());
  EngineBinarizeLocalMean(binary.view(), 5);
  BenchImage b(std::vector<std::uint8_t>(kWidth * kHeight, 30));
  for (auto _ : state) {
    BenchImage a(binary.pixels);
    EngineThin(a.view(), 12);
    EngineBridgeGaps(a.view(), b.view());
    EngineRepairJunctions(a.view(), b.view());
    MinutiaList minutiae;
    EngineDetectMinutiae(a.view(), b.view(), minutiae);
    benchmark::DoNotOptimize(minutiae.Count());
  }
}
BENCHMARK(SkeletonPasses)->Unit(benchmark::kMillisecond);

}  // namespace
