// Result codes of the capture service's socket (0 is success), and how plug-in results map onto them.
#pragma once

#include <cstdint>

#include "scanner/ScannerResultCodes.h"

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

// `WriteData` and `DeleteScannerStorage` results.
std::int32_t MapStorageResult(int pluginResult);
// `ReadData` results.
std::int32_t MapReadResult(int pluginResult);
// `StartImageCaptureProcess` and `StartImageCaptureProcessPreview` results, as `ImageReply.status`:
// `kPluginScannerGone` (the scanner went during the capture) reads as no scanner.
std::int32_t MapCaptureResult(int pluginResult);

}  // namespace sarn::protocol
