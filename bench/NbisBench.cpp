// Speed of the NBIS stand-in: detection and NFIQ of 388 x 374 and 320 x 480 impressions on one thread and on every
// core, matcher set-up and comparisons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BandThreads.h"
#include "core/RowBands.h"
#include "fpgen/fpgen.h"
#include "nbis/detector_outputs.h"
#include "nbis/nbis.h"

namespace {

constexpr double kPixelsPerMm = 19.68503937007874;

// An impression of a generated finger at the asked size.
std::vector<uint8_t> Impression(int width, int height) {
  fpgen::ImpressionRequest request;
  request.impression = 1;
  request.width = width;
  request.height = height;
  return fpgen::Finger::Make(0x5A4E000011ULL).Render(request).value().image().pixels;
}

using sarn::nbis::DetectorOutputs;

// The 0/255 form of an impression, as the engine hands it over.
std::vector<uint8_t> BinaryImpression(int width, int height) {
  std::vector<uint8_t> grey = Impression(width, height);
  DetectorOutputs out;
  out.Run(grey.data(), width, height, 8, kPixelsPerMm);
  return std::vector<uint8_t>(out.binary, out.binary + size_t(width) * size_t(height));
}

int Width(const benchmark::State& state) { return int(state.range(0)); }
int Height(const benchmark::State& state) { return int(state.range(1)); }

// Both image sizes, each on one thread and on every core.
void SizesAndThreads(benchmark::internal::Benchmark* b) {
  const int every = int(std::max(1u, std::thread::hardware_concurrency()));
  b->ArgNames({"w", "h", "threads"});
  for (const std::array<int, 2>& size : {std::array<int, 2>{388, 374}, std::array<int, 2>{320, 480}})
    for (int threads : {1, every}) b->Args({size[0], size[1], threads});
  b->Unit(benchmark::kMillisecond);
}

void RunDetector(benchmark::State& state, std::vector<uint8_t> pixels) {
  const sarn::bench::BandThreads threads(state.range(2));
  int found = 0;
  for (auto _ : state) {
    DetectorOutputs out;
    benchmark::DoNotOptimize(out.Run(pixels.data(), Width(state), Height(state), 8, kPixelsPerMm));
    found = out.minutiae != nullptr ? out.minutiae->num : 0;
  }
  state.counters["minutiae"] = found;
}

void BM_GetMinutiaeGrey(benchmark::State& state) { RunDetector(state, Impression(Width(state), Height(state))); }
BENCHMARK(BM_GetMinutiaeGrey)->Apply(SizesAndThreads);

void BM_GetMinutiaeBinary(benchmark::State& state) {
  RunDetector(state, BinaryImpression(Width(state), Height(state)));
}
BENCHMARK(BM_GetMinutiaeBinary)->Apply(SizesAndThreads);

void BM_CompNfiq(benchmark::State& state) {
  std::vector<uint8_t> pixels = Impression(Width(state), Height(state));
  const sarn::bench::BandThreads threads(state.range(2));
  int nfiq = 0;
  for (auto _ : state) {
    int flag = 0;
    float confidence = 0;
    benchmark::DoNotOptimize(comp_nfiq(&nfiq, &confidence, pixels.data(), Width(state), Height(state), 8, 500, &flag));
  }
  state.counters["nfiq"] = nfiq;
}
BENCHMARK(BM_CompNfiq)->Apply(SizesAndThreads);

// A random minutiae list, with a jittered, turned copy for genuine-like comparisons.
xyt_struct RandomList(uint32_t seed, int count) {
  xyt_struct list{};
  list.nrows = count;
  uint32_t s = seed * 2654435761u + 1;
  auto next = [&] { return (s = s * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < count; ++i) {
    list.xcol[i] = 20 + int(next() % 280);
    list.ycol[i] = 20 + int(next() % 440);
    list.thetacol[i] = int(next() % 360) - 179;
  }
  return list;
}

std::vector<xyt_struct> Galleries(int count) {
  std::vector<xyt_struct> galleries;
  for (int i = 0; i < 64; ++i) galleries.push_back(RandomList(1000 + i, count));
  return galleries;
}

void BM_MatchScore(benchmark::State& state) {
  const int count = int(state.range(0));
  xyt_struct probe = RandomList(7, count);
  std::vector<xyt_struct> galleries = Galleries(40);
  galleries[0] = probe;  // one genuine in the set
  int length = bozorth_probe_init(&probe);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bz_match_score(length, &probe, &galleries[i++ % galleries.size()]));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MatchScore)->Arg(40)->Arg(150);

// 1:N: one prepared 40-minutia probe against a gallery of 10,000 templates, every thread taking its own share.
void BM_MatchOneToMany(benchmark::State& state) {
  static std::vector<xyt_struct> gallery = [] {
    std::vector<xyt_struct> lists;
    for (int i = 0; i < 10000; ++i) lists.push_back(RandomList(20000 + i, 40));
    return lists;
  }();
  xyt_struct probe = RandomList(7, 40);
  const int length = bozorth_probe_init(&probe);
  size_t i = size_t(state.thread_index());
  const size_t step = size_t(state.threads());
  for (auto _ : state) {
    benchmark::DoNotOptimize(bz_match_score(length, &probe, &gallery[i % gallery.size()]));
    i += step;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MatchOneToMany)->Threads(int(std::max(1u, std::thread::hardware_concurrency())))->UseRealTime();

void BM_ProbeInit150(benchmark::State& state) {
  xyt_struct probe = RandomList(9, 150);
  for (auto _ : state) benchmark::DoNotOptimize(bozorth_probe_init(&probe));
}
BENCHMARK(BM_ProbeInit150)->Unit(benchmark::kMicrosecond);

void BM_Prune150(benchmark::State& state) {
  auto loaded = std::make_unique<xytq_struct>();
  loaded->nrows = 150;
  for (int i = 0; i < 150; ++i) {
    loaded->xcol[i] = (i * 37) % 300;
    loaded->ycol[i] = (i * 91) % 400;
    loaded->thetacol[i] = (i * 53) % 360;
    loaded->qualitycol[i] = (i * 17) % 100;
  }
  for (auto _ : state) std::free(bz_prune(loaded.get(), 0));
}
BENCHMARK(BM_Prune150)->Unit(benchmark::kMicrosecond);

}  // namespace
