// Minutiae engine: the image entry point on a 320 x 480 500-dpi ridge image, and the mask dilation's cost by
// radius (it should not depend on it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/EngineLifecycle.h"
#include "engine/EnginePassFunctions.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "engine/RowImage.h"

namespace {

using namespace sarn::engine;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 480;

// Concentric ridges of a 9-pixel period around a centre below the middle, like a loop pattern.
std::vector<uint8_t> RidgeImage() {
  std::vector<uint8_t> image(static_cast<size_t>(kWidth) * kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const double radius = std::hypot(x - kWidth / 2.0, y - kHeight * 0.6);
      image[static_cast<size_t>(y) * kWidth + x] =
          static_cast<uint8_t>(128 + 100 * std::sin(2 * std::numbers::pi * radius / 9.0));
    }
  }
  return image;
}

void BM_EnhanceImage(benchmark::State& state) {
  EngineInit();
  const std::vector<uint8_t> ridges = RidgeImage();
  std::vector<uint8_t> image;
  std::vector<uint8_t> tpl(kEngineTemplateMaxBytes);
  int32_t size = 0;
  for (auto _ : state) {
    image = ridges;
    benchmark::DoNotOptimize(EngineEnhanceImage(kWidth, kHeight, image, 500, tpl, &size, nullptr));
  }
  EngineTerminate();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnhanceImage)->Unit(benchmark::kMillisecond);

void BM_DilateMask(benchmark::State& state) {
  RowImage mask = *EngineCreateRows(kWidth, kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) mask.at(x, y) = (x * 31 + y * 17) % 97 == 0 ? 0 : kBackgroundBit;
    }
    state.ResumeTiming();
    EngineDilateMask(ViewOf(mask), static_cast<int32_t>(state.range(0)));
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DilateMask)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
