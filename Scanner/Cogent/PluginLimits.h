// Sizes and timings of the CSD200 plug-in, in one place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sarn::csd200 {

inline constexpr std::size_t kRawImageBytes = 200000;
inline constexpr std::size_t kTemplateBytes = 1024;
inline constexpr int kMaxMinutiae = 165;  // 30 + 6 x 165 = 1,020 bytes of ISO record fit the template buffer
inline constexpr int kBitDepth = 8;
inline constexpr int kResolutionPpi = 500;
inline constexpr int kCaptureTimeoutSeconds = 30;
inline constexpr std::int64_t kPollMilliseconds = 300;
inline constexpr int kDeviceTextLimit = 49;  // characters of a device text; the NUL completes its 50 bytes
inline constexpr std::int32_t kVendorId = 7717;
inline constexpr std::int32_t kDeviceId = 2140;
inline constexpr int kDeviceFamily = 303;
inline constexpr int kFingerLed = 2;
inline constexpr int kBeepBadResult = 1;
inline constexpr int kBeepTaken = 3;
inline constexpr int kBeepLowQuality = 6;

}  // namespace sarn::csd200
