// The plug-in's exports as the service binds them by name, and which of them it cannot do without.
#pragma once

#include <string>

#include "platform/module.h"
#include "scanner/ScannerPluginApi.h"

namespace sarn::service {

struct PluginEntryPoints {
  CreateScannerInstanceFn CreateScannerInstance = nullptr;
  ReleaseScannerInstanceFn ReleaseScannerInstance = nullptr;
  SetLoggerFn SetLogger = nullptr;
  ScannerIntFn InitializeScanner = nullptr;
  ScannerIntFn FinalizeScanner = nullptr;
  ScannerIntFn StopScannerProcess = nullptr;
  ScannerIntFn StartImageCaptureProcess = nullptr;  // optional
  ScannerIntFn StopImageCaptureProcess = nullptr;   // bound, never called
  ScannerIntFn GetScannerInitializeStatus = nullptr;  // bound, never called
  ScannerIntFn GetScannerInvokeStatus = nullptr;      // bound, never called
  ScannerIntFn GetScannerImageWidth = nullptr;
  ScannerIntFn GetScannerImageHeight = nullptr;
  ScannerIntFn GetScannerImageStride = nullptr;
  ScannerFloatFn GetScannerImageHorizontalResolution = nullptr;
  ScannerFloatFn GetScannerImageVerticalResolution = nullptr;
  ScannerCopyFn GetScannerImageData = nullptr;
  SetScannerCalibrationCountFn SetScannerCalibrationCount = nullptr;
  ScannerIntFn GetConnectedScanner = nullptr;             // optional
  GetDeviceInformationFn GetDeviceInformation = nullptr;  // optional
  ScannerIntFn IsScannerConnected = nullptr;
  WriteDataFn WriteData = nullptr;
  ReadDataFn ReadData = nullptr;
  ScannerIntFn DeleteScannerStorage = nullptr;
  GetDBSensorNameFn GetDBSensorName = nullptr;
  ScannerCopyFn GetScannerISOTemplate = nullptr;
  ScannerIntFn GetScannerISOTemplateSize = nullptr;
  ScannerIntFn StartImageCaptureProcessPreview = nullptr;  // optional
  ScannerIntFn GetCaptureStatus = nullptr;
  SetTimeoutFn SetTimeout = nullptr;
};

// Looks up the 29 entry points the service uses; a name the library lacks stays empty.
PluginEntryPoints BindEntryPoints(const platform::module::Module& module);

// The name of the first entry point the service calls without a test that `api` lacks, or empty.
std::string FirstMissingRequired(const PluginEntryPoints& api);

}  // namespace sarn::service
