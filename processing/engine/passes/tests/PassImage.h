// Owned test images for the pass tests, viewed as row images.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "RowView.h"
#include "fpgen/patterns.h"

namespace sarn::engine::testing {

class PassImage {
 public:
  PassImage(int width, int height, std::uint8_t fill = 0)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
    rows_.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows_[y] = pixels_.data() + static_cast<std::size_t>(y) * width;
  }
  PassImage(const PassImage& other) : PassImage(other.width_, other.height_) { pixels_ = other.pixels_; }
  PassImage& operator=(const PassImage&) = delete;

  RowView view() const { return RowView{rows_.data(), width_, height_}; }
  std::uint8_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  void Fill(const std::function<int(int, int)>& value) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) at(x, y) = static_cast<std::uint8_t>(value(x, y));
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t*> rows_;
};

// A test pattern as a row image.
inline PassImage FromPattern(const fpgen::GreyImage& pattern) {
  PassImage image(pattern.width, pattern.height);
  image.Fill([&](int x, int y) { return pattern.at(x, y); });
  return image;
}

// Ridges running along OrientationCode `code` (1.5-degree steps from +x towards +y, y down).
inline PassImage Stripes(int width, int height, int code, double period = 9.0) {
  return FromPattern(fpgen::patterns::Stripes(width, height, code * 1.5, period));
}

// A deterministic generator for the tests' random images.
class TestRandom {
 public:
  explicit TestRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

 private:
  std::uint64_t state_;
};

}  // namespace sarn::engine::testing
