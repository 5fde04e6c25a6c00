// Captures through the public API on the real core, beside the core's own sessions (SessionBench.cpp): what the
// API adds per capture; and the API's matching calls on templates of those captures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApiHarness.h"
#include "Csd200BenchService.h"
#include "processing/TemplateComparison.h"

namespace {

namespace fs = std::filesystem;
using sarn::bench::Csd200Service;
using sarn::bench::SessionBenchFolder;

sarn::api::testing::ApiLibrary& RealCoreApi() {
  static auto api = [] {
    setenv("FPSCANNER_SOCKET", Csd200Service().Socket().c_str(), 1);
    auto library = std::make_unique<sarn::api::testing::ApiLibrary>(fs::path(SARN_BENCH_API_LIBRARY));
    library->IsGUIRequired(0);
    return library;
  }();
  return *api;
}

void BM_ApiCaptureRealCore(benchmark::State& state, bool uidai) {
  auto& api = RealCoreApi();
  for (auto _ : state) {
    if (uidai) {
      api.GetFeatureUIDAIData(2);
    } else {
      api.GetFeature("bench", 2);
    }
    if (api.ErrorCode() != 0) {
      state.SkipWithError("the capture failed");
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_ApiCaptureRealCore, feature, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ApiCaptureRealCore, uidai, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two Base64 templates of real captures of one finger, taken through the API.
const std::pair<std::string, std::string>& CapturedPair() {
  static const auto pair = [] {
    auto& api = RealCoreApi();
    api.GetFeature("bench", 2);
    std::string first = api.Feature();
    api.GetFeature("bench", 2);
    return std::make_pair(first, std::string(api.Feature()));
  }();
  return pair;
}

std::vector<std::uint8_t> Decoded(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  sarn::processing::Base64Decode(text, bytes);
  return bytes;
}

// One identification probe through the API (Base64 decoding, the core's comparison) ...
void BM_ApiNextIdentification(benchmark::State& state) {
  auto& api = RealCoreApi();
  const auto& [gallery, probe] = CapturedPair();
  if (gallery.empty() || api.StartIdentification(gallery.c_str()) < 0) {
    state.SkipWithError("no identification series");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(api.NextIdentification(probe.c_str()));
  api.EndIdentification();
}
BENCHMARK(BM_ApiNextIdentification)->Unit(benchmark::kMicrosecond);

// ... beside the processing library's score of the same pair.
void BM_GetScoreOfTheSamePair(benchmark::State& state) {
  const auto gallery = Decoded(CapturedPair().first);
  const auto probe = Decoded(CapturedPair().second);
  for (auto _ : state) {
    benchmark::DoNotOptimize(::GetScore(gallery.data(), static_cast<int>(gallery.size()),
                                                        probe.data(), static_cast<int>(probe.size())));
  }
}
BENCHMARK(BM_GetScoreOfTheSamePair)->Unit(benchmark::kMicrosecond);

// One BioCompare call with no capture current: it loads the core, compares and unloads it again.
void BM_ApiBioCompare(benchmark::State& state) {
  static sarn::api::testing::ApiLibrary api([] {
    // A copy of its own, which never captured, with the real core beside it.
    const fs::path folder = SessionBenchFolder() / "compare";
    fs::create_directories(folder);
    fs::copy_file(SARN_BENCH_API_LIBRARY, folder / "libSARN_API.so", fs::copy_options::overwrite_existing);
    fs::copy_file(SARN_BENCH_CORE_LIBRARY, folder / "libQVCore.so", fs::copy_options::overwrite_existing);
    return folder / "libSARN_API.so";
  }());
  const auto& [gallery, probe] = CapturedPair();
  for (auto _ : state) benchmark::DoNotOptimize(api.BioCompare(gallery.c_str(), probe.c_str()));
}
BENCHMARK(BM_ApiBioCompare)->Unit(benchmark::kMicrosecond);


}  // namespace
