// Speed of the processing library's main calls on 320 x 480 synthetic fingerprints.
#include <benchmark/benchmark.h>

#include <vector>

#include "fpgen/patterns.h"
#include "processing/ProcessingApi.h"
#include "processing/TemplateComparison.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;

// A synthetic finger of 35 planted minutiae on a grid; `shift` moves the grid (another finger).
fpgen::GreyImage Finger(double orientation, double rotation, double shift = 0.0) {
  std::vector<fpgen::patterns::MinutiaRequest> requests;
  for (int i = 0; i < 35; ++i) {
    requests.push_back({45.0 + shift + 56.0 * (i % 5), 50.0 + shift + 62.0 * (i / 5),
                        i % 2 == 0 ? fpgen::patterns::MinutiaType::Ending : fpgen::patterns::MinutiaType::Bifurcation,
                        1});
  }
  auto image = fpgen::patterns::Minutiae(kWidth, kHeight, orientation, 9.0, requests).image;
  return rotation == 0.0 ? image : fpgen::patterns::Rotate(image, rotation, 255);
}

std::vector<std::uint8_t> Template(const fpgen::GreyImage& image) {
  std::vector<std::uint8_t> record(kMaxTemplateBytes);
  int size = 0;
  if (CXGetTemplateFromRaw(record.data(), &size, image.pixels.data(), kWidth, kHeight, 8, 500, 0, 0, 3, 0, 0) != 0) {
    return {};
  }
  record.resize(static_cast<std::size_t>(size));
  return record;
}

void BM_TemplateFromRawNfiqGiven(benchmark::State& state) {
  const auto image = Finger(30.0, 0.0);
  std::vector<std::uint8_t> record(1024);
  int size = 0;
  int result = 0;
  for (auto _ : state) {
    result = CXGetTemplateFromRaw(record.data(), &size, image.pixels.data(), kWidth, kHeight, 8, 500, 0, 0, 3, 0, 0);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = result;
  state.counters["bytes"] = size;
}
BENCHMARK(BM_TemplateFromRawNfiqGiven)->Unit(benchmark::kMillisecond);

void BM_FIRFromRawWsq(benchmark::State& state) {
  const auto image = Finger(30.0, 0.0);
  std::vector<std::uint8_t> record(46 + kWidth * kHeight);
  int size = 0;
  int result = 0;
  for (auto _ : state) {
    result = CXGetFIRFromRaw(record.data(), &size, image.pixels.data(), kWidth, kHeight, 8, 500, 0.75f, 2, 0, 0, 0);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = result;
  state.counters["bytes"] = size;
}
BENCHMARK(BM_FIRFromRawWsq)->Unit(benchmark::kMillisecond);

void Compare(benchmark::State& state, const fpgen::GreyImage& probeImage, const fpgen::GreyImage& galleryImage) {
  const auto probe = Template(probeImage);
  const auto gallery = Template(galleryImage);
  int score = 0;
  for (auto _ : state) {
    score = GetScore(probe.data(), static_cast<int>(probe.size()), gallery.data(), static_cast<int>(gallery.size()));
    benchmark::DoNotOptimize(score);
  }
  state.counters["score"] = score;
}

void BM_GetScoreGenuine(benchmark::State& state) { Compare(state, Finger(30.0, 0.0), Finger(30.0, 4.0)); }
BENCHMARK(BM_GetScoreGenuine)->Unit(benchmark::kMicrosecond);

void BM_GetScoreImpostor(benchmark::State& state) { Compare(state, Finger(30.0, 0.0), Finger(110.0, 0.0, 25.0)); }
BENCHMARK(BM_GetScoreImpostor)->Unit(benchmark::kMicrosecond);

}  // namespace
