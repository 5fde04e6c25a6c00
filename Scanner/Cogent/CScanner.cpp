// The scanner object: construction, Clear, presence, initialisation, finalisation and the stop.
#include "CScanner.h"

#include "Callbacks.h"
#include "PluginState.h"
#include "logging/Logger.h"
#include "scanner/ScannerResultCodes.h"

namespace sarn::csd200 {

using logging::Logger;
using namespace scanner;

CScanner::CScanner() {
  Logger::Info("$CSD200$ Start of CScanner Constructor...");
  auto& state = State();
  state.initialiseStatus = 0;
  state.captureStatus = 0;
  state.firstQualityTime = 0;
  state.resultImageTime = 0;
  state.firstQualityTaken = false;
  Logger::Info("$CSD200$ End of CScanner Constructor...");
}

CScanner* FromHandle(ScannerHandle handle) { return static_cast<CScanner*>(handle); }

void CScanner::Clear() {
  Logger::Info("$CSD200$ Start of Clear Function...");
  auto& state = State();
  state.initialiseStatus = 0;
  invokeStatus = 0;
  horizontalResolution = 0;
  verticalResolution = 0;
  captureDuration = 0;
  logType = 0;
  {
    std::lock_guard<std::mutex> hold(state.mutex);
    state.capture = StoredCapture{};
  }
  Logger::Info("$CSD200$ End of Clear Function...");
}

int CScanner::QueryScanners() {
  std::lock_guard<std::mutex> hold(tableMutex_);
  return CG4_Main_GetConnectedScanner(connectedScanners_.data());
}

bool CScanner::Csd200Listed() {
  std::lock_guard<std::mutex> hold(tableMutex_);
  return connectedScanners_[CG4_SCANNER_TABLE_CSD200] == 1;
}

int CScanner::CheckScannerExist() {
  if (QueryScanners() != 0) {
    Logger::Error("$CSD200$ GetConnectedScanner Failed, No scanner found: -200");
    return kPluginQueryFailed;
  }
  if (Csd200Listed()) {
    Logger::Debug("$CSD200$ ScannerExist value CSD200 TRUE");
    return kPluginSuccess;
  }
  Logger::Debug("$CSD200$ ScannerExist value CSD200 FALSE");
  return kPluginFailed;
}

int CScanner::ScannerInitialization() {
  auto& state = State();
  Logger::Info("$CSD200$ Start of ScannerInitialization.....");
  if (state.initialiseStatus == 1) {
    Logger::Error("$CSD200$ Scanner Already Initialized: -203");
    return kPluginAlreadyInitialised;
  }
  Logger::Info("$CSD200$ getting connected scanner........");
  if (QueryScanners() != 0) {
    Logger::Error("$CSD200$ GetConnectedScanner Failed, No scanner found: -200");
    return kPluginQueryFailed;
  }
  Logger::Info("$CSD200$ CG4_Main_Initialize the Device.....");
  if (const int code = CG4_Main_Initialize(kDeviceFamily); code != 0) {
    Logger::Error(Logger::Format("$CSD200$ CG4_Main_Initialize Failed: %d", code));
    return kPluginInitialiseFailed;
  }
  state.calibrationCompleted = 0;
  Logger::Info("$CSD200$ Set the LED Glow on...");
  if (CG4_Controls_SetLEDs(kFingerLed, 1) == 0) {
    Logger::Error("$CSD200$ ScannerInitialization - CG4_Controls_SetLEDs Failed");
  }
  Logger::Info("$CSD200$ Calibrating the Device");
  if (const int code = CG4_Capture_Calibration(); code != 0) {
    Logger::Error(Logger::Format("$CSD200$ CG4_M_Capture_Calibration Failed: %d", code));
    return kPluginCalibrationFailed;
  }
  Logger::Info("$CSD200$ Set the LED Glow off...");
  if (CG4_Controls_SetLEDs(kFingerLed, 0) == 0) {
    Logger::Error("$CSD200$ ScannerInitialization - CG4_Controls_SetLEDs Failed");
  }
  Logger::Info("$CSD200$ Init callback functions.....");
  CG4_Capture_RegisterCallbackPreviewImage(&OnPreviewImageAvailable, &callbackContext);
  CG4_Capture_RegisterCallbackTakingResultImage(&OnTakingResultImage, &callbackContext);
  CG4_Capture_RegisterCallbackResultImage(&OnResultImageAvailable, &callbackContext);
  CG4_Capture_RegisterCallbackObjectQuality(&OnObjectQuality, &callbackContext);
  state.initialiseStatus = 1;
  Logger::Info("$CSD200$ End of ScannerInitialization.....");
  return kPluginSuccess;
}

int CScanner::ScannerFinalization() {
  Logger::Info("$CSD200$ Start of ScannerFinalization.....");
  if (CG4_Controls_SetLEDs(kFingerLed, 0) == 0) {
    Logger::Error("$CSD200$ ScannerFinalization - CG4_Controls_SetLEDs Failed");
  }
  Logger::Info("$CSD200$ Before CG4_M_Main_DeInitialize.....");
  if (CG4_Main_DeInitialize() != 0) Logger::Error("$CSD200$ CG4_M_Main_DeInitialize Failed: -205");
  Logger::Info("$CSD200$ End of ScannerFinalization.....");
  Clear();
  return kPluginSuccess;
}

int CScanner::AbortCaptureProcess() {
  if (State().initialiseStatus != 1) return kPluginFailed;
  stopRequest = true;
  EndDeviceCapture();
  return kPluginSuccess;
}

void CScanner::EndDeviceCapture() {
  Logger::Info("$CSD200$ Set the LED Glow off...");
  if (CG4_Controls_SetLEDs(kFingerLed, 0) == 0) Logger::Error("$CSD200$ CG4_Controls_SetLEDs Failed");
  Logger::Info("$CSD200$ CG4_Capture_Abort...");
  const int aborted = CG4_Capture_Abort();
  Logger::Info(Logger::Format("$CSD200$ CG4_Capture_Abort return value: %d", aborted));
}

}  // namespace sarn::csd200
