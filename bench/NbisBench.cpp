// Speed of the NBIS stand-in: detection and NFIQ of a 320 x 480 impression, matcher set-up and comparisons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "fpgen/fpgen.h"
#include "nbis/detector_outputs.h"
#include "nbis/nbis.h"

namespace {

constexpr double kPixelsPerMm = 19.68503937007874;

// A 320 x 480 impression of a generated finger.
const fpgen::GreyImage& Impression() {
  static const fpgen::GreyImage image = [] {
    fpgen::ImpressionRequest request;
    request.impression = 1;
    return fpgen::Finger::Make(0x5A4E000011ULL).Render(request).value().image();
  }();
  return image;
}

using sarn::nbis::DetectorOutputs;

// The 0/255 form of the impression, as the engine hands it over.
std::vector<uint8_t> BinaryImpression() {
  std::vector<uint8_t> grey = Impression().pixels;
  DetectorOutputs out;
  out.Run(grey.data(), 320, 480, 8, kPixelsPerMm);
  return std::vector<uint8_t>(out.binary, out.binary + 320 * 480);
}

void BM_GetMinutiaeGrey(benchmark::State& state) {
  std::vector<uint8_t> pixels = Impression().pixels;
  for (auto _ : state) {
    DetectorOutputs out;
    benchmark::DoNotOptimize(out.Run(pixels.data(), 320, 480, 8, kPixelsPerMm));
  }
}
BENCHMARK(BM_GetMinutiaeGrey)->Unit(benchmark::kMillisecond);

void BM_GetMinutiaeBinary(benchmark::State& state) {
  std::vector<uint8_t> pixels = BinaryImpression();
  for (auto _ : state) {
    DetectorOutputs out;
    benchmark::DoNotOptimize(out.Run(pixels.data(), 320, 480, 8, kPixelsPerMm));
  }
}
BENCHMARK(BM_GetMinutiaeBinary)->Unit(benchmark::kMillisecond);

void BM_CompNfiq(benchmark::State& state) {
  std::vector<uint8_t> pixels = Impression().pixels;
  for (auto _ : state) {
    int nfiq = 0, flag = 0;
    float confidence = 0;
    benchmark::DoNotOptimize(comp_nfiq(&nfiq, &confidence, pixels.data(), 320, 480, 8, 500, &flag));
  }
}
BENCHMARK(BM_CompNfiq)->Unit(benchmark::kMillisecond);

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
