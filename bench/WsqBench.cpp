// WSQ codec: encoding and decoding a fingerprint-like fpgen image at 0.75 bits a pixel on one thread, with the
// stream's bits a pixel and the round trip's PSNR as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "fpgen/patterns.h"
#include "nbis/wsq.h"

namespace {

using namespace sarn::wsq;

fpgen::GreyImage BenchImage(int width, int height) {
  const auto core = fpgen::patterns::Core(width, height, width * 0.45, height * 0.4, 7.0, 90.0, {140.0, 90.0});
  return fpgen::patterns::AddNoise(core, 8.0, 3);
}

double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double error = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) error += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return error == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * a.size() / error);
}

void SetCounters(benchmark::State& state, const fpgen::GreyImage& image, const EncodeResult& encoded) {
  const DecodeResult decoded = DecodeWsq(encoded.bytes, kDefaultMaxPixels);
  state.counters["bits_per_pixel"] = 8.0 * encoded.bytes.size() / image.pixels.size();
  state.counters["psnr_db"] = Psnr(image.pixels, decoded.image.pixels);
}

void WsqEncode(benchmark::State& state, int width, int height) {
  const auto image = BenchImage(width, height);
  EncodeResult encoded;
  for (auto _ : state) {
    encoded = EncodeWsq(image.pixels, width, height, 500, {}, image.pixels.size());
    benchmark::DoNotOptimize(encoded.bytes.data());
  }
  if (encoded.code != kWsqOk) state.SkipWithError("encoding failed");
  SetCounters(state, image, encoded);
}

void WsqDecode(benchmark::State& state, int width, int height) {
  const auto image = BenchImage(width, height);
  const EncodeResult encoded = EncodeWsq(image.pixels, width, height, 500, {}, image.pixels.size());
  for (auto _ : state) {
    DecodeResult decoded = DecodeWsq(encoded.bytes, kDefaultMaxPixels);
    benchmark::DoNotOptimize(decoded.image.pixels.data());
  }
  SetCounters(state, image, encoded);
}

const bool registered = [] {
  for (const int side : {500, 1000}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    benchmark::RegisterBenchmark(("WsqEncode/" + size).c_str(), WsqEncode, side, side)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WsqDecode/" + size).c_str(), WsqDecode, side, side)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
