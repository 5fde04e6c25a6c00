// One scanner object of the CSD200 plug-in: the per-object fields, and the bodies of the exports that drive
// the device. Scanner state beyond these fields is process-wide (PluginState.h).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "PluginLimits.h"
#include "cg4/CG4EssentialsApi.h"
#include "scanner/ScannerPluginApi.h"

namespace sarn::csd200 {

class CScanner {
 public:
  CScanner();

  // Plug-in exports' bodies.
  void Clear();
  int CheckScannerExist();
  int ScannerInitialization();
  int ScannerFinalization();
  int StartCaptureProcess();
  int StartCaptureProcessPreview();
  int AbortCaptureProcess();
  ScannerDeviceInfo ReadDeviceInformation();

  std::atomic<std::int32_t> horizontalResolution{0};
  std::atomic<std::int32_t> verticalResolution{0};
  std::atomic<std::int32_t> logType{0};
  std::atomic<std::int32_t> captureDuration{0};
  std::atomic<std::int32_t> invokeStatus{0};
  std::atomic<bool> stopRequest{false};
  std::atomic<std::int32_t> calibrationCount{0};
  std::int32_t callbackContext = 0;  // its address is the callbacks' context; they do not read it

 private:
  // The device's scanner query into the object's table; the device's result.
  int QueryScanners();
  bool Csd200Listed();
  // What both captures do after the abort: forget the aborted capture, LED on, the mode; 0 or the code.
  int PrepareCapture();
  int SetCaptureMode();
  // The stop's work on the device: LED off, the device's capture aborted.
  void EndDeviceCapture();
  // A stop that came while a capture was starting did its work on the device before the start had switched
  // the LED on and started the device's capture, which would then run on after the stop: ends them again.
  // A stop that comes after this check finds both running and ends them itself.
  void EndCaptureStoppedWhileStarting();
  int WaitForResult();
  int EndWithoutImage(int code);

  std::mutex tableMutex_;
  std::array<std::int32_t, CG4_SCANNER_TABLE_ENTRIES> connectedScanners_{};
};

// The object behind a handle, or nullptr.
CScanner* FromHandle(ScannerHandle handle);

// The device record before any device text was read: empty texts and the fixed ids.
ScannerDeviceInfo EmptyDeviceInformation();

}  // namespace sarn::csd200
