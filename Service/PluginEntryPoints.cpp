#include "PluginEntryPoints.h"

namespace sarn::service {
namespace {

template <typename F>
void Bind(const platform::module::Module& module, const char* name, F& slot) {
  std::string ignored;
  slot = module.Function<F>(name, ignored);
}

}  // namespace

#define SARN_BIND(name) Bind(module, #name, api.name)

PluginEntryPoints BindEntryPoints(const platform::module::Module& module) {
  PluginEntryPoints api;
  SARN_BIND(CreateScannerInstance);
  SARN_BIND(ReleaseScannerInstance);
  SARN_BIND(SetLogger);
  SARN_BIND(InitializeScanner);
  SARN_BIND(FinalizeScanner);
  SARN_BIND(StopScannerProcess);
  SARN_BIND(StartImageCaptureProcess);
  SARN_BIND(StopImageCaptureProcess);
  SARN_BIND(GetScannerInitializeStatus);
  SARN_BIND(GetScannerInvokeStatus);
  SARN_BIND(GetScannerImageWidth);
  SARN_BIND(GetScannerImageHeight);
  SARN_BIND(GetScannerImageStride);
  SARN_BIND(GetScannerImageHorizontalResolution);
  SARN_BIND(GetScannerImageVerticalResolution);
  SARN_BIND(GetScannerImageData);
  SARN_BIND(SetScannerCalibrationCount);
  SARN_BIND(GetConnectedScanner);
  SARN_BIND(GetDeviceInformation);
  SARN_BIND(IsScannerConnected);
  SARN_BIND(WriteData);
  SARN_BIND(ReadData);
  SARN_BIND(DeleteScannerStorage);
  SARN_BIND(GetDBSensorName);
  SARN_BIND(GetScannerISOTemplate);
  SARN_BIND(GetScannerISOTemplateSize);
  SARN_BIND(StartImageCaptureProcessPreview);
  SARN_BIND(GetCaptureStatus);
  SARN_BIND(SetTimeout);
  return api;
}

#undef SARN_BIND

#define SARN_REQUIRE(name) \
  if (api.name == nullptr) return #name

std::string FirstMissingRequired(const PluginEntryPoints& api) {
  SARN_REQUIRE(CreateScannerInstance);
  SARN_REQUIRE(ReleaseScannerInstance);
  SARN_REQUIRE(SetLogger);
  SARN_REQUIRE(InitializeScanner);
  SARN_REQUIRE(FinalizeScanner);
  SARN_REQUIRE(StopScannerProcess);
  SARN_REQUIRE(GetScannerImageWidth);
  SARN_REQUIRE(GetScannerImageHeight);
  SARN_REQUIRE(GetScannerImageStride);
  SARN_REQUIRE(GetScannerImageHorizontalResolution);
  SARN_REQUIRE(GetScannerImageVerticalResolution);
  SARN_REQUIRE(GetScannerImageData);
  SARN_REQUIRE(SetScannerCalibrationCount);
  SARN_REQUIRE(IsScannerConnected);
  SARN_REQUIRE(WriteData);
  SARN_REQUIRE(ReadData);
  SARN_REQUIRE(DeleteScannerStorage);
  SARN_REQUIRE(GetDBSensorName);
  SARN_REQUIRE(GetScannerISOTemplate);
  SARN_REQUIRE(GetScannerISOTemplateSize);
  SARN_REQUIRE(GetCaptureStatus);
  SARN_REQUIRE(SetTimeout);
  return {};
}

#undef SARN_REQUIRE

}  // namespace sarn::service
