// Images for the codec tests: noise, smooth gradients and sinusoids, and fingerprint-like ridge patterns.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

// Oriented cosine ridges about 9 pixels apart whose direction turns around the centre, with mild noise and a
// thin light border: a fingerprint-like image with little background.
inline TestImage RidgeImage(int width, int height, unsigned seed = 3) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 6.0);
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  const double period = 9.0;
  return Generated(width, height, [&](int x, int y) {
    const double dx = x - cx;
    const double dy = y - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double angle = std::atan2(dy, dx);
    const double phase = 2.0 * M_PI * (r + 6.0 * std::sin(2.0 * angle)) / period;
    const double edge = std::min({x, y, width - 1 - x, height - 1 - y});
    const double ink = edge < 6 ? 0.2 : 1.0;
    return 235.0 - ink * (90.0 + 80.0 * std::cos(phase)) + noise(random);
  });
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
