// The blocking capture with its time-out, and the preview capture.
#include "CScanner.h"
#include "Callbacks.h"
#include "PluginClock.h"
#include "PluginState.h"
#include "logging/Logger.h"
#include "scanner/ScannerResultCodes.h"

namespace sarn::csd200 {
namespace {

using logging::Logger;
using namespace scanner;

// A capture start aborts the device's capture first; whatever that capture left is cleared after the abort
// has returned, when no callback of it runs any more.
void ForgetAbortedCapture() {
  auto& state = State();
  state.captureStatus = 0;
  state.previewFlag = 0;
  ClearStoredImage();
}

int NotInitialised() {
  ClearStoredImage();
  Logger::Error("$CSD200$ GetScannerInitializationStatus is FALSE: -204");
  State().lastError = kPluginNotInitialised;
  Logger::Info("$CSD200$ End of StartCaptureProcess Function...");
  return kPluginNotInitialised;
}

int Failed(int code, const char* text) {
  Logger::Error(text);
  State().lastError = code;
  return code;
}

int ExceptionInCapture(const char* routine) {
  ClearStoredImage();
  Logger::Error(Logger::Format("$CSD200$ Exception Occurred in %s Function...", routine));
  State().lastError = kPluginFailed;
  Logger::Info("$CSD200$ End of StartCaptureProcess Function...");
  return kPluginFailed;
}

bool SwitchLed(int on) { return CG4_Controls_SetLEDs(kFingerLed, on) != 0; }

std::int64_t Seconds() { return Clock().NowMilliseconds() / 1000; }

}  // namespace

int CScanner::EndWithoutImage(int code) {
  ClearStoredImage();
  captureDuration = 0;
  return code;
}

int CScanner::SetCaptureMode() {
  std::int32_t width = 0, height = 0, horizontal = 0, vertical = 0;
  const int code = CG4_Capture_SetMode(CG4_MODE_FLAT_SINGLE, kResolutionPpi, 1, 1, &width, &height, &horizontal,
                                       &vertical);
  if (code == 0) {
    horizontalResolution = horizontal;
    verticalResolution = vertical;
  }
  return code;
}

int CScanner::PrepareCapture() {
  ForgetAbortedCapture();
  Logger::Info("$CSD200$ Set the LED Glow...");
  if (!SwitchLed(1)) return Failed(kPluginLedFailed, "$CSD200$ CG4_Controls_SetLEDs Failed");
  Logger::Info("$CSD200$ SetMode for capture the fingerprint...");
  if (SetCaptureMode() != 0) return Failed(kPluginCaptureModeRefused, "$CSD200$ CG4_M_Capture_SetMode Failed: -207");
  return kPluginSuccess;
}

int CScanner::StartCaptureProcess() {
  auto& state = State();
  stopRequest = false;
  state.captureStatus = 0;
  ClearStoredImage();
  captureDuration = 0;
  if (state.initialiseStatus != 1) return NotInitialised();
  try {
    Logger::Info("$CSD200$ CG4_Capture_Abort Function call...");
    const int aborted = CG4_Capture_Abort();
    Logger::Info(Logger::Format("$CSD200$ CG4_Capture_Abort return value : %d", aborted));
    if (const int code = PrepareCapture(); code != kPluginSuccess) return code;
    state.previewFlag = 0;
    Logger::Info("$CSD200$ Start Capturing fingerprint...");
    if (const int code = CG4_Capture_Start(1, 1); code != 0) {
      ClearStoredImage();
      state.lastError = kPluginCaptureStartFailed;
      Logger::Error(Logger::Format("$CSD200$ Error Occurred on CG4_M_Capture_Start: %d", code));
      return kPluginCaptureStartFailed;
    }
    Logger::Info("$CSD200$ Set the LED Glow...");
    if (!SwitchLed(1)) return Failed(kPluginLedFailed, "$CSD200$ CG4_Controls_SetLEDs Failed");
    EndCaptureStoppedWhileStarting();
    return WaitForResult();
  } catch (...) {
    return ExceptionInCapture("StartCaptureProcess");
  }
}

void CScanner::EndCaptureStoppedWhileStarting() {
  if (stopRequest) EndDeviceCapture();
}

int CScanner::WaitForResult() {
  auto& state = State();
  const std::int64_t start = Seconds();
  Logger::Info("$CSD200$ Waiting for the fingerprint...");
  state.firstQualityTime = 0;
  state.resultImageTime = 0;
  state.firstQualityTaken = false;
  captureDuration = 0;
  for (;;) {
    if (state.captureStatus.load(std::memory_order_acquire) == 1) break;
    if (stopRequest) return EndWithoutImage(kPluginCaptureStopped);
    const std::int64_t elapsed = Seconds() - start;
    // A scanner the query no longer lists has gone as surely as a failed query says.
    if (QueryScanners() != 0 || !Csd200Listed()) {
      state.lastError = kPluginScannerGone;
      return kPluginScannerGone;
    }
    if (elapsed < kCaptureTimeoutSeconds) {
      Clock().SleepMilliseconds(kPollMilliseconds);
      continue;
    }
    Logger::Info("ITS TIME OUT FOR CAPTURE");
    if (state.captureStatus.load(std::memory_order_acquire) == 1) break;
    if (stopRequest) return EndWithoutImage(kPluginCaptureStopped);
    Logger::Info("$CSD200$ Set the LED Glow off...");
    SwitchLed(0);
    EndWithoutImage(kPluginCaptureTimedOut);
    state.lastError = kPluginCaptureTimedOut;
    Logger::Error("$CSD200$ Fingerprint Swipe Timeout... : -209");
    Logger::Error(Logger::Format("$CSD200$ StartCaptureProcess return value : %d", kPluginCaptureTimedOut));
    return kPluginCaptureTimedOut;
  }
  Logger::Info("$CSD200$ Set the LED Glow off...");
  if (!SwitchLed(0)) return Failed(kPluginLedFailed, "$CSD200$ CG4_Controls_SetLEDs Failed");
  captureDuration = static_cast<std::int32_t>(state.resultImageTime - state.firstQualityTime);
  horizontalResolution = kResolutionPpi;
  verticalResolution = kResolutionPpi;
  Logger::Info("$CSD200$ Flipping the Image...");
  FlipStoredImage();
  Logger::Info("$CSD200$ Flip Image Finish...");
  RunExtraction();
  Logger::Info("$CSD200$ End of StartCaptureProcess Function...");
  return state.lastError;
}

int CScanner::StartCaptureProcessPreview() {
  auto& state = State();
  stopRequest = false;
  Logger::Info("$CSD200$ Start of StartCaptureProcessPreview Function...");
  state.captureStatus = 0;
  ClearStoredImage();
  captureDuration = 0;
  if (state.initialiseStatus != 1) return NotInitialised();
  try {
    state.lastError = CG4_Capture_Abort();
    Logger::Info(Logger::Format("$CSD200$ CG4_Capture_Abort return value : %d", state.lastError.load()));
    if (const int code = PrepareCapture(); code != kPluginSuccess) return code;
    state.previewFlag = 1;
    Logger::Info("$CSD200$ Start Capturing fingerprint...");
    state.lastError = CG4_Capture_Start(1, 1);
    Logger::Info(Logger::Format("$CSD200$ CG4_Capture_Start return value : %d", state.lastError.load()));
    EndCaptureStoppedWhileStarting();
    Logger::Info("$CSD200$ End of StartCaptureProcess Function...");
    return state.lastError;
  } catch (...) {
    return ExceptionInCapture("StartCaptureProcessPreview");
  }
}

}  // namespace sarn::csd200
