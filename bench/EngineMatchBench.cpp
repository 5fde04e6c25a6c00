// Minutiae engine matcher: verification of a genuine and of an impostor pair, and an identification series over
// a gallery of 100, on templates extracted from generated 320 x 480 impressions (made before timing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineMatch.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace {

using namespace sarn::engine;
using Template = std::vector<uint8_t>;

constexpr int kFingers = 20;
constexpr int kImpressions = 6;
constexpr uint64_t kFirstSeed = 0xBE0C0000;

// templates[finger][impression], made once.
const std::vector<std::vector<Template>>& Templates() {
  static const std::vector<std::vector<Template>> made = [] {
    EngineContext* ctx = EngineCreateContext();
    std::vector<std::vector<Template>> all(kFingers);
    for (int f = 0; f < kFingers; ++f) {
      const fpgen::Finger finger = fpgen::Finger::Make(kFirstSeed + f);
      for (int k = 0; k < kImpressions; ++k) {
        fpgen::ImpressionRequest request;
        request.impression = k;
        std::vector<uint8_t> image = finger.Render(request).value().image().pixels;
        Template out(kEngineTemplateMaxBytes);
        int32_t size = 0;
        EngineEnhanceImage(request.width, request.height, image, 500, out, &size, ctx);
        out.resize(static_cast<std::size_t>(size > 0 ? size : 0));
        all[f].push_back(std::move(out));
      }
    }
    EngineFreeContext(ctx);
    return all;
  }();
  return made;
}

void Verify(benchmark::State& state, const Template& a, const Template& b) {
  EngineContext* ctx = EngineCreateContext();
  EngineMatchResult record{};
  record.size = kMatchResultShortSize;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EngineVerify(std::span<const uint8_t>(a), std::span<const uint8_t>(b), &record, ctx));
  }
  state.counters["score"] = record.score;
  state.SetItemsProcessed(state.iterations());
  EngineFreeContext(ctx);
}

void BM_EngineVerifyGenuine(benchmark::State& state) { Verify(state, Templates()[0][0], Templates()[0][1]); }
BENCHMARK(BM_EngineVerifyGenuine)->Unit(benchmark::kMicrosecond);

void BM_EngineVerifyImpostor(benchmark::State& state) { Verify(state, Templates()[0][0], Templates()[1][1]); }
BENCHMARK(BM_EngineVerifyImpostor)->Unit(benchmark::kMicrosecond);

// One probe (finger 0, impression 0) against impressions 1..5 of the 20 fingers; items are gallery templates.
void BM_EngineIdentify(benchmark::State& state) {
  std::vector<const Template*> gallery;
  for (int f = 0; f < kFingers; ++f)
    for (int k = 1; k < kImpressions; ++k) gallery.push_back(&Templates()[f][k]);
  EngineContext* ctx = EngineCreateContext();
  EngineMatchResult record{};
  record.size = kMatchResultShortSize;
  for (auto _ : state) {
    EngineIdentifyStart(std::span<const uint8_t>(Templates()[0][0]), ctx);
    for (const Template* t : gallery) {
      benchmark::DoNotOptimize(EngineIdentifyNext(std::span<const uint8_t>(*t), &record, ctx));
    }
    EngineIdentifyEnd(ctx);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gallery.size()));
  EngineFreeContext(ctx);
}
BENCHMARK(BM_EngineIdentify)->Unit(benchmark::kMillisecond);

}  // namespace
