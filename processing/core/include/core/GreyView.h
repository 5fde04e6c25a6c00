// A read-only view of an 8-bit grey image: rows top-down without padding, and its resolution.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sarn::core {

inline constexpr int kDefaultPpi = 500;

struct GreyView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int ppi = kDefaultPpi;

  std::size_t PixelCount() const {
    return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
  }
  std::span<const std::uint8_t> Bytes() const { return {pixels, PixelCount()}; }
  bool Empty() const { return pixels == nullptr || PixelCount() == 0; }

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The pixel nearest (x, y) inside the image.
  std::uint8_t Clamped(int x, int y) const {
    return At(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
  }
};

}  // namespace sarn::core

namespace sarn::core {

// A view of an 8-bit grey image whose pixels a step changes in place.
struct MutableGreyView {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int ppi = kDefaultPpi;

  GreyView View() const { return {pixels, width, height, ppi}; }
  std::span<std::uint8_t> Bytes() const { return {pixels, View().PixelCount()}; }
};

// An 8-bit grey image that owns its pixels.
struct GreyImage {
  std::vector<std::uint8_t> pixels;  // width x height
  int width = 0;
  int height = 0;
  int ppi = kDefaultPpi;

  // A copy of the viewed pixels (counted by FullImageCopies).
  static GreyImage CopyOf(GreyView view);
  GreyView View() const { return {pixels.data(), width, height, ppi}; }
  MutableGreyView Mutable() { return {pixels.data(), width, height, ppi}; }
};

// How many full images CopyOf has copied in this program so far.
unsigned long long FullImageCopies();

}  // namespace sarn::core
