// fpgen: one finger from its seed (ridge growth, master and minutiae), and one 320 x 480 impression of a made
// master.
#include <benchmark/benchmark.h>

#include "fpgen/fpgen.h"

namespace {

void FpgenFinger(benchmark::State& state) {
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const fpgen::Finger finger = fpgen::Finger::Make(seed++);
    benchmark::DoNotOptimize(finger.master().pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FpgenFinger)->Unit(benchmark::kMillisecond);

void FpgenImpression(benchmark::State& state) {
  const fpgen::Finger finger = fpgen::Finger::Make(7);
  int impression = 0;
  for (auto _ : state) {
    auto rendered = finger.Render({impression++ % 16, 320, 480, {}});
    benchmark::DoNotOptimize(rendered.value().image().pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FpgenImpression)->Unit(benchmark::kMillisecond);

}  // namespace
