// Result codes of the capture service's socket (0 is success), and how plug-in results map onto them.
#pragma once

#include <cstdint>

namespace sarn::protocol {

enum ServiceResultCode : std::int32_t {
  kResultSuccess = 0,
  kCaptureFailed = 11,          // capture failed, or no scanner is active
  kNoScanner = -851,            // none attached yet, removed, or the plug-in reported 1005 or 19
  kNoPluginFile = -852,
  kNoPluginFolder = -853,
  kCommandWriteFailed = -854,
  kStatusUnavailable = -855,    // the core's capture session could not get the scanner status
  kPipeOpenFailed = -856,
  kReplyReadFailed = -857,
  kStorageFull = -858,          // plug-in storage code 46
  kStorageReadCode77 = -859,
  kStorageReadCode79 = -860,
  kCaptureRejected = -861,      // plug-in capture code -212
  kRequestRefused = -862,       // a request outside the record's limits; nothing was passed on
  kImageRefused = -863,         // the current image belongs to another user's capture
};

// Plug-in codes the mappings know.
inline constexpr int kPluginNoDevice = 1005;
inline constexpr int kPluginNotConnected = 19;
inline constexpr int kPluginStorageFull = 46;
inline constexpr int kPluginReadCode77 = 77;
inline constexpr int kPluginReadCode79 = 79;
inline constexpr int kPluginCaptureRejected = -212;
inline constexpr int kPluginScannerGone = 12;  // the capture's scanner query failed or no longer lists it

// `WriteData` and `DeleteScannerStorage` results.
std::int32_t MapStorageResult(int pluginResult);
// `ReadData` results.
std::int32_t MapReadResult(int pluginResult);
// `StartImageCaptureProcess` and `StartImageCaptureProcessPreview` results, as `ImageReply.status`: 12 (the
// scanner went during the capture) reads as no scanner.
std::int32_t MapCaptureResult(int pluginResult);

}  // namespace sarn::protocol
