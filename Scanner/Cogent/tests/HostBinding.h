// A test host that loads the built plug-in from its folder with RTLD_LOCAL and binds its entry points by name,
// in the capture service's order; the plug-in finds the device library through its own run path.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/module.h"
#include "scanner/ScannerPluginApi.h"

namespace sarn::csd200::testing_support {

struct BoundPlugin {
  platform::module::Module module;
  int bound = 0;
  CreateScannerInstanceFn createScannerInstance = nullptr;
  ReleaseScannerInstanceFn releaseScannerInstance = nullptr;
  SetLoggerFn setLogger = nullptr;
  ScannerIntFn initializeScanner = nullptr;
  ScannerIntFn finalizeScanner = nullptr;
  ScannerIntFn stopScannerProcess = nullptr;
  ScannerIntFn startImageCaptureProcess = nullptr;
  ScannerIntFn stopImageCaptureProcess = nullptr;
  ScannerIntFn getScannerInitializeStatus = nullptr;
  ScannerIntFn getScannerInvokeStatus = nullptr;
  ScannerIntFn getScannerImageWidth = nullptr;
  ScannerIntFn getScannerImageHeight = nullptr;
  ScannerIntFn getScannerImageStride = nullptr;
  ScannerFloatFn getScannerImageHorizontalResolution = nullptr;
  ScannerFloatFn getScannerImageVerticalResolution = nullptr;
  ScannerCopyFn getScannerImageData = nullptr;
  SetScannerCalibrationCountFn setScannerCalibrationCount = nullptr;
  ScannerIntFn getConnectedScanner = nullptr;
  GetDeviceInformationFn getDeviceInformation = nullptr;
  ScannerIntFn isScannerConnected = nullptr;
  WriteDataFn writeData = nullptr;
  ReadDataFn readData = nullptr;
  ScannerIntFn deleteScannerStorage = nullptr;
  GetDBSensorNameFn getDBSensorName = nullptr;
  ScannerCopyFn getScannerISOTemplate = nullptr;
  ScannerIntFn getScannerISOTemplateSize = nullptr;
  ScannerIntFn startImageCaptureProcessPreview = nullptr;
  ScannerIntFn getCaptureStatus = nullptr;
  SetTimeoutFn setTimeout = nullptr;
};

inline std::filesystem::path PluginFile() {
  const char* folder = std::getenv("SARN_PLUGIN_DIR");
  return std::filesystem::path(folder != nullptr ? folder : ".") / "libQVFPScnrCSD200.so";
}

template <typename F>
void Bind(BoundPlugin& plugin, F& slot, const char* name) {
  std::string error;
  slot = plugin.module.Function<F>(name, error);
  if (slot != nullptr) ++plugin.bound;
}

// Loads and binds; `error` holds the loader's text when the plug-in does not load.
// The plug-in stays in the process once loaded: its Logger keeps its lock for the life of the process, which
// the leak checker would report after an unload.
inline void LoadPlugin(BoundPlugin& plugin, std::string& error) {
  plugin.module = platform::module::Module::Open(PluginFile(), error);
  if (!plugin.module.IsOpen()) return;
  dlopen(PluginFile().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  Bind(plugin, plugin.createScannerInstance, "CreateScannerInstance");
  Bind(plugin, plugin.releaseScannerInstance, "ReleaseScannerInstance");
  Bind(plugin, plugin.setLogger, "SetLogger");
  Bind(plugin, plugin.initializeScanner, "InitializeScanner");
  Bind(plugin, plugin.finalizeScanner, "FinalizeScanner");
  Bind(plugin, plugin.stopScannerProcess, "StopScannerProcess");
  Bind(plugin, plugin.startImageCaptureProcess, "StartImageCaptureProcess");
  Bind(plugin, plugin.stopImageCaptureProcess, "StopImageCaptureProcess");
  Bind(plugin, plugin.getScannerInitializeStatus, "GetScannerInitializeStatus");
  Bind(plugin, plugin.getScannerInvokeStatus, "GetScannerInvokeStatus");
  Bind(plugin, plugin.getScannerImageWidth, "GetScannerImageWidth");
  Bind(plugin, plugin.getScannerImageHeight, "GetScannerImageHeight");
  Bind(plugin, plugin.getScannerImageStride, "GetScannerImageStride");
  Bind(plugin, plugin.getScannerImageHorizontalResolution, "GetScannerImageHorizontalResolution");
  Bind(plugin, plugin.getScannerImageVerticalResolution, "GetScannerImageVerticalResolution");
  Bind(plugin, plugin.getScannerImageData, "GetScannerImageData");
  Bind(plugin, plugin.setScannerCalibrationCount, "SetScannerCalibrationCount");
  Bind(plugin, plugin.getConnectedScanner, "GetConnectedScanner");
  Bind(plugin, plugin.getDeviceInformation, "GetDeviceInformation");
  Bind(plugin, plugin.isScannerConnected, "IsScannerConnected");
  Bind(plugin, plugin.writeData, "WriteData");
  Bind(plugin, plugin.readData, "ReadData");
  Bind(plugin, plugin.deleteScannerStorage, "DeleteScannerStorage");
  Bind(plugin, plugin.getDBSensorName, "GetDBSensorName");
  Bind(plugin, plugin.getScannerISOTemplate, "GetScannerISOTemplate");
  Bind(plugin, plugin.getScannerISOTemplateSize, "GetScannerISOTemplateSize");
  Bind(plugin, plugin.startImageCaptureProcessPreview, "StartImageCaptureProcessPreview");
  Bind(plugin, plugin.getCaptureStatus, "GetCaptureStatus");
  Bind(plugin, plugin.setTimeout, "SetTimeout");
}

}  // namespace sarn::csd200::testing_support
