#include "PluginState.h"

#include <algorithm>

#include "FlipImage.h"

namespace sarn::csd200 {
namespace {

void ClearLocked(StoredCapture& capture) {
  capture.raw.fill(0);
  capture.width = 0;
  capture.height = 0;
  capture.byteCount = 0;
}

}  // namespace

PluginState& State() {
  static PluginState state;
  return state;
}

bool FrameFits(const std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
  return pixels != nullptr && width > 0 && height > 0 &&
         static_cast<std::int64_t>(width) * height <= static_cast<std::int64_t>(kRawImageBytes);
}

void ClearStoredImage() {
  auto& state = State();
  std::lock_guard<std::mutex> hold(state.mutex);
  ClearLocked(state.capture);
}

namespace {

void StoreLocked(StoredCapture& capture, const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                 bool flip) {
  ClearLocked(capture);
  const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::span<const std::uint8_t> frame(pixels, bytes);
  if (flip) {
    const auto flipped = FlipImage(frame, width, height);
    std::copy_n(flipped.begin(), bytes, capture.raw.begin());
  } else {
    std::copy(frame.begin(), frame.end(), capture.raw.begin());
  }
  capture.width = width;
  capture.height = height;
  capture.stride = kBitDepth;
  capture.byteCount = static_cast<std::int32_t>(bytes);
}

}  // namespace

bool StorePreviewFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
  auto& state = State();
  std::lock_guard<std::mutex> hold(state.mutex);
  if (state.previewFlag.load() != 1 || !FrameFits(pixels, width, height)) return false;
  StoreLocked(state.capture, pixels, width, height, true);
  return true;
}

bool StoreResultFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, bool& wasPreview) {
  auto& state = State();
  std::lock_guard<std::mutex> hold(state.mutex);
  wasPreview = state.previewFlag.exchange(0) == 1;
  if (!FrameFits(pixels, width, height)) {
    ClearLocked(state.capture);
    state.capture.templateSize = 0;
    return false;
  }
  StoreLocked(state.capture, pixels, width, height, wasPreview);
  return true;
}

void FlipStoredImage() {
  auto& state = State();
  std::lock_guard<std::mutex> hold(state.mutex);
  auto& capture = state.capture;
  const auto bytes = static_cast<std::size_t>(capture.byteCount);
  const auto flipped =
      FlipImage(std::span<const std::uint8_t>(capture.raw.data(), bytes), capture.width, capture.height);
  std::fill_n(capture.raw.begin(), bytes, 0);
  std::copy_n(flipped.begin(), std::min(bytes, flipped.size()), capture.raw.begin());
}

}  // namespace sarn::csd200
