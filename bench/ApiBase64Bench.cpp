// Base64 as the public API library uses it for its results and the matching calls: a 1,024-byte template and a
// 150,000-byte image record, both ways.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "processing/TemplateComparison.h"

namespace {

std::vector<std::uint8_t> Bytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return bytes;
}

void ApiBase64Encode(benchmark::State& state) {
  const auto bytes = Bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sarn::processing::Base64Encode(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void ApiBase64Decode(benchmark::State& state) {
  const std::string text = sarn::processing::Base64Encode(Bytes(static_cast<std::size_t>(state.range(0))));
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(sarn::processing::Base64Decode(text, out));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(ApiBase64Encode)->Arg(1024)->Arg(150000);
BENCHMARK(ApiBase64Decode)->Arg(1024)->Arg(150000);

}  // namespace
