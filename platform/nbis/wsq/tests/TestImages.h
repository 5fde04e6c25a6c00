// Images for the codec tests: noise, smooth gradients and sinusoids, and fingerprint-like ridge patterns.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fpgen/fpgen.h"
#include "fpgen/patterns.h"

namespace sarn::wsq::test {

struct TestImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

inline TestImage RandomImage(int width, int height, unsigned seed = 7) {
  TestImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  std::mt19937 random(seed);
  for (auto& p : image.pixels) p = static_cast<std::uint8_t>(random() & 0xFF);
  return image;
}

inline TestImage ConstantImage(int width, int height, std::uint8_t value) {
  return TestImage{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, value)};
}

template <typename F>
TestImage Generated(int width, int height, F value) {
  TestImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double v = std::floor(value(x, y) + 0.5);
      image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
  return image;
}

inline TestImage GradientImage(int width, int height) {
  return Generated(width, height, [&](int x, int y) { return 20.0 + 200.0 * (x + y) / (width + height); });
}

inline TestImage SinusoidImage(int width, int height) {
  return Generated(width, height, [&](int x, int y) {
    return 128.0 + 90.0 * std::sin(2.0 * M_PI * x / width) * std::cos(2.0 * M_PI * y / height);
  });
}

// A fingerprint-like fpgen pattern with little background: ridges 7 pixels apart turning around a loop
// core, with mild noise.
inline TestImage RidgeImage(int width, int height, unsigned seed = 3) {
  namespace patterns = fpgen::patterns;
  const auto core = patterns::Core(width, height, width * 0.45, height * 0.4, 7.0, 90.0, {140.0, 90.0});
  const auto noisy = patterns::AddNoise(core, 8.0, seed);
  return TestImage{noisy.width, noisy.height, noisy.pixels};
}

// An fpgen impression at the generator's default 320 x 480 with full contact and no shading.
inline TestImage FingerImage(std::uint64_t seed) {
  fpgen::ImpressionRequest request;
  request.variation.contact = 1.0;
  request.variation.shading = 0.0;
  auto impression = fpgen::Finger::Make(seed).Render(request);
  if (!impression) return TestImage{};
  const auto& image = impression.value().image();
  return TestImage{image.width, image.height, image.pixels};
}

inline double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double error = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    error += d * d;
  }
  if (error == 0.0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * a.size() / error);
}

}  // namespace sarn::wsq::test
