// WSQ codec: encoding and decoding a fingerprint-like fpgen image at 0.75 bits a pixel on one thread, with the
// stream's bits a pixel and the round trip's PSNR as counters; and encoding a set of generated fingers, with the
// set's bits a pixel and PSNR.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fpgen/fpgen.h"
#include "fpgen/patterns.h"
#include "nbis/wsq.h"

namespace {

using namespace sarn::wsq;

fpgen::GreyImage BenchImage(int width, int height) {
  const auto core = fpgen::patterns::Core(width, height, width * 0.45, height * 0.4, 7.0, 90.0, {140.0, 90.0});
  return fpgen::patterns::AddNoise(core, 8.0, 3);
}

double SquaredError(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double error = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) error += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return error;
}

double Psnr(double squaredError, std::size_t pixels) {
  return squaredError == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * pixels / squaredError);
}

double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  return Psnr(SquaredError(a, b), a.size());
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

// Fingers 1..12, impressions 0 (centred, full contact) and 2 (drawn variations), 320 x 480: what
// `fpgen --seed N --impression K` writes. Made once, they take some seconds.
const std::vector<fpgen::GreyImage>& FingerSet() {
  static const std::vector<fpgen::GreyImage> set = [] {
    std::vector<fpgen::GreyImage> images;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      const fpgen::Finger finger = fpgen::Finger::Make(seed);
      for (const int impression : {0, 2}) {
        auto rendered = finger.Render({impression, fpgen::kDefaultWidth, fpgen::kDefaultHeight, {}});
        if (rendered) images.push_back(rendered.value().image());
      }
    }
    return images;
  }();
  return set;
}

void WsqEncodeFingerSet(benchmark::State& state) {
  const auto& set = FingerSet();
  std::vector<EncodeResult> encoded(set.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      encoded[i] = EncodeWsq(set[i].pixels, set[i].width, set[i].height, 500, {}, set[i].pixels.size());
      benchmark::DoNotOptimize(encoded[i].bytes.data());
    }
  }
  double bits = 0.0;
  double error = 0.0;
  double worst = 99.0;
  std::size_t pixels = 0;
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (encoded[i].code != kWsqOk) return state.SkipWithError("encoding failed");
    const double imageError = SquaredError(set[i].pixels, DecodeWsq(encoded[i].bytes, kDefaultMaxPixels).image.pixels);
    bits += 8.0 * encoded[i].bytes.size();
    error += imageError;
    pixels += set[i].pixels.size();
    worst = std::min(worst, Psnr(imageError, set[i].pixels.size()));
  }
  state.counters["images"] = static_cast<double>(set.size());
  state.counters["bits_per_pixel"] = bits / pixels;
  state.counters["psnr_db"] = Psnr(error, pixels);
  state.counters["psnr_worst_db"] = worst;
}

const bool registered = [] {
  for (const int side : {500, 1000}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    benchmark::RegisterBenchmark(("WsqEncode/" + size).c_str(), WsqEncode, side, side)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WsqDecode/" + size).c_str(), WsqDecode, side, side)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("WsqEncode/finger-set", WsqEncodeFingerSet)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
