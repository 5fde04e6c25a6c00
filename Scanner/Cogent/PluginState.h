// The plug-in's process-wide state, shared by every scanner object and written by the device callbacks.
// Flags are atomics (the capture status is set last, with release, after the image is stored); one mutex
// guards the image, its geometry, the template, the NFIQ and the device record, and it is never held while
// calling the device library.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "PluginLimits.h"
#include "scanner/ScannerPluginApi.h"

namespace sarn::csd200 {

struct StoredCapture {
  std::array<std::uint8_t, kRawImageBytes> raw{};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  std::int32_t byteCount = 0;
  std::array<std::uint8_t, kTemplateBytes> templateBuffer{};
  std::int32_t templateSize = 0;
  std::int32_t nfiq = 0;
};

struct PluginState {
  std::atomic<std::int32_t> initialiseStatus{0};
  std::atomic<std::int32_t> captureStatus{0};
  std::atomic<std::int32_t> previewFlag{0};
  std::atomic<std::int32_t> lastError{-1};
  std::atomic<std::int64_t> firstQualityTime{0};
  std::atomic<std::int64_t> resultImageTime{0};
  std::atomic<bool> firstQualityTaken{false};
  std::atomic<std::int32_t> calibrationCompleted{0};

  std::mutex mutex;
  StoredCapture capture;            // under mutex
  ScannerDeviceInfo deviceInfo{};   // under mutex
};

PluginState& State();

// Operations on the stored capture; each takes the lock.
void ClearStoredImage();  // raw image, width, height and byte count
// A live frame: stored upside down (raw image, geometry and stride together) only while a preview capture
// runs and only when it fits; false when it was dropped.
bool StorePreviewFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);
// The result frame: ends the preview (if one ran) and stores the frame, upside down in a preview, as delivered
// otherwise. A frame with no pixels or more than the raw buffer holds stores nothing, leaves the stored image
// empty and the template size 0. Gives whether it was stored and, in `wasPreview`, whether a preview ran.
bool StoreResultFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, bool& wasPreview);
// Turns the stored image upside down in place.
void FlipStoredImage();
// True when a frame of that size fits the raw image buffer.
bool FrameFits(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);

}  // namespace sarn::csd200
