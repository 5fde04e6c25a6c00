#include "protocol/ServiceResultCode.h"

namespace sarn::protocol {

using namespace scanner;

std::int32_t MapStorageResult(int pluginResult) {
  switch (pluginResult) {
    case kPluginNoDevice:
    case kPluginNotConnected:
      return kNoScanner;
    case kPluginStorageFull:
      return kStorageFull;
    default:
      return pluginResult;
  }
}

std::int32_t MapReadResult(int pluginResult) {
  switch (pluginResult) {
    case kPluginReadCode77:
      return kStorageReadCode77;
    case kPluginReadCode79:
      return kStorageReadCode79;
    default:
      return MapStorageResult(pluginResult);
  }
}

std::int32_t MapCaptureResult(int pluginResult) {
  if (pluginResult == kPluginSuccess) return kResultSuccess;
  if (pluginResult == kPluginCaptureRejected) return kCaptureRejected;
  if (pluginResult == kPluginScannerGone) return kNoScanner;
  return kCaptureFailed;
}

}  // namespace sarn::protocol
