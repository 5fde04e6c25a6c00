// Where an extraction's time goes: the engine's image entry point on a synthetic finger of 388 x 374, with every
// pass of its table wrapped in a clock. Each pass's share is a counter in milliseconds per extraction
// ("driver" is what lies outside the passes: scaling, row conversion, packing). Arguments: threads, as in
// EnginePassesBench.cpp (1 runs every band on the calling thread, 0 on every thread of the pool).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "BandThreads.h"
#include "EngineFinger.h"
#include "engine/EngineLifecycle.h"
#include "engine/EnginePassFunctions.h"
#include "engine/EnginePasses.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"

namespace {

using namespace sarn::engine;
using Clock = std::chrono::steady_clock;

enum Slot : std::size_t {
  kBoxSmooth3, kBoxMean, kNormalizeContrast, kBlockOrientation, kMaskWeakBlocks, kBlockSingularPoints,
  kOrientationField, kLocateSingularPoints, kForegroundMask, kDilateMask, kFillMaskHoles, kOrientedSmooth,
  kBinarizeTwoMeans, kEdgeDensity, kAdaptiveBinarize, kBinarizeLocalMean, kBinaryOrientedSmooth,
  kSmoothingLevels, kLevelSmooth, kMajority3, kMarkBackground, kEdgeRatio, kThin, kBridgeGaps, kRepairJunctions,
  kDetectMinutiae, kFilterMinutiae, kCompactMinutiae, kSlots
};

constexpr std::array<const char*, kSlots> kSlotNames = {
    "boxSmooth3", "boxMean", "normalizeContrast", "blockOrientation", "maskWeakBlocks", "blockSingularPoints",
    "orientationField", "locateSingularPoints", "foregroundMask", "dilateMask", "fillMaskHoles", "orientedSmooth",
    "binarizeTwoMeans", "edgeDensity", "adaptiveBinarize", "binarizeLocalMean", "binaryOrientedSmooth",
    "smoothingLevels", "levelSmooth", "majority3", "markBackground", "edgeRatio", "thin", "bridgeGaps",
    "repairJunctions", "detectMinutiae", "filterMinutiae", "compactMinutiae"};

// Seconds spent in each pass since the last reset; the benchmark runs one extraction at a time.
std::array<double, kSlots> gSpent{};

template <Slot S, auto Pass>
struct Timed;

template <Slot S, typename R, typename... Args, R (*Pass)(Args...)>
struct Timed<S, Pass> {
  static R Call(Args... args) {
    const Clock::time_point start = Clock::now();
    struct Stop {
      Clock::time_point start;
      ~Stop() { gSpent[S] += std::chrono::duration<double>(Clock::now() - start).count(); }
    } stop{start};
    return Pass(std::forward<Args>(args)...);
  }
};

// The engine's own passes (the default table's), each behind its clock.
EnginePassTable TimedPasses() {
#define SARN_TIMED(slot, field) Timed<slot, &field>::Call
  return EnginePassTable{
      .boxSmooth3 = SARN_TIMED(kBoxSmooth3, EngineBoxSmooth3),
      .boxMean = SARN_TIMED(kBoxMean, EngineBoxMean),
      .normalizeContrast = SARN_TIMED(kNormalizeContrast, EngineNormalizeContrast),
      .blockOrientation = SARN_TIMED(kBlockOrientation, EngineBlockOrientation),
      .maskWeakBlocks = SARN_TIMED(kMaskWeakBlocks, EngineMaskWeakBlocks),
      .blockSingularPoints = SARN_TIMED(kBlockSingularPoints, EngineBlockSingularPoints),
      .orientationField = SARN_TIMED(kOrientationField, EngineOrientationField),
      .locateSingularPoints = SARN_TIMED(kLocateSingularPoints, EngineLocateSingularPoints),
      .foregroundMask = SARN_TIMED(kForegroundMask, EngineForegroundMask),
      .dilateMask = SARN_TIMED(kDilateMask, EngineDilateMask),
      .fillMaskHoles = SARN_TIMED(kFillMaskHoles, EngineFillMaskHoles),
      .orientedSmooth = SARN_TIMED(kOrientedSmooth, EngineOrientedSmooth),
      .binarizeTwoMeans = SARN_TIMED(kBinarizeTwoMeans, EngineBinarizeTwoMeans),
      .edgeDensity = SARN_TIMED(kEdgeDensity, EngineEdgeDensity),
      .adaptiveBinarize = SARN_TIMED(kAdaptiveBinarize, EngineAdaptiveBinarize),
      .binarizeLocalMean = SARN_TIMED(kBinarizeLocalMean, EngineBinarizeLocalMean),
      .binaryOrientedSmooth = SARN_TIMED(kBinaryOrientedSmooth, EngineBinaryOrientedSmooth),
      .smoothingLevels = SARN_TIMED(kSmoothingLevels, EngineSmoothingLevels),
      .levelSmooth = SARN_TIMED(kLevelSmooth, EngineLevelSmooth),
      .majority3 = SARN_TIMED(kMajority3, EngineMajority3),
      .markBackground = SARN_TIMED(kMarkBackground, EngineMarkBackground),
      .edgeRatio = SARN_TIMED(kEdgeRatio, EngineEdgeRatio),
      .thin = SARN_TIMED(kThin, EngineThin),
      .bridgeGaps = SARN_TIMED(kBridgeGaps, EngineBridgeGaps),
      .repairJunctions = SARN_TIMED(kRepairJunctions, EngineRepairJunctions),
      .detectMinutiae = SARN_TIMED(kDetectMinutiae, EngineDetectMinutiae),
      .filterMinutiae = SARN_TIMED(kFilterMinutiae, EngineFilterMinutiae),
      .compactMinutiae = SARN_TIMED(kCompactMinutiae, EngineCompactMinutiae),
  };
#undef SARN_TIMED
}

void EnginePassTimes(benchmark::State& state) {
  constexpr int kWidth = 388;
  constexpr int kHeight = 374;
  const sarn::bench::BandThreads threads(state.range(0));
  const std::vector<std::uint8_t> finger = sarn::bench::EngineFingerPixels(kWidth, kHeight);
  const EnginePassTable passes = TimedPasses();
  std::vector<std::uint8_t> out(kEngineTemplateMaxBytes);
  EngineInit();
  gSpent.fill(0.0);
  double total = 0.0;
  for (auto _ : state) {
    std::vector<std::uint8_t> image = finger;
    std::int32_t size = 0;
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(
        EngineEnhanceImageWith(passes, kWidth, kHeight, image, 500, out, &size, nullptr, nullptr));
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  EngineTerminate();
  const double perRun = 1e3 / static_cast<double>(state.iterations());
  double inPasses = 0.0;
  for (std::size_t s = 0; s < kSlots; ++s) {
    inPasses += gSpent[s];
    if (gSpent[s] > 0.0) state.counters[kSlotNames[s]] = gSpent[s] * perRun;
  }
  state.counters["driver"] = (total - inPasses) * perRun;
  state.counters["threads"] = static_cast<double>(threads.Count());
}
BENCHMARK(EnginePassTimes)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
