// The plug-in's 30 exports: thin C functions over the scanner object and the process-wide state. No exception
// leaves them; a null handle gives -1 where the object is needed (0 for the resolutions).
#include <algorithm>
#include <new>
#include <span>

#include "CScanner.h"
#include "PluginState.h"
#include "logging/Logger.h"
#include "scanner/ScannerPluginApi.h"
#include "scanner/ScannerResultCodes.h"

using sarn::csd200::CScanner;
using sarn::csd200::FromHandle;
using sarn::csd200::State;
using sarn::logging::Logger;

#define SARN_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kNoObject = -1;

// Runs `body` on the object, or gives `fallback` for a null handle or an exception.
template <typename Result, typename Body>
Result OnObject(ScannerHandle handle, Result fallback, const char* routine, Body body) {
  CScanner* scanner = FromHandle(handle);
  if (scanner == nullptr) return fallback;
  try {
    return body(*scanner);
  } catch (...) {
    Logger::Error(Logger::Format("$CSD200$ Exception Occurred in %s Function...", routine));
    return fallback;
  }
}

template <typename Field>
int ReadLocked(Field field) {
  auto& state = State();
  std::lock_guard<std::mutex> hold(state.mutex);
  return field(state.capture);
}

// Copies the part of the stored capture that `part` names into the caller's buffer, under the lock.
template <typename Part>
unsigned char* CopyStored(unsigned char* buffer, const char* calledText, const char* nullText, Part part) {
  Logger::Info(calledText);
  if (buffer == nullptr) {
    Logger::Error(nullText);
    return nullptr;
  }
  ReadLocked([&](const auto& capture) {
    const auto bytes = part(capture);
    std::copy(bytes.begin(), bytes.end(), buffer);
    return 0;
  });
  return buffer;
}

}  // namespace

SARN_PLUGIN_EXPORT ScannerHandle CreateScannerInstance(void) {
  try {
    return new (std::nothrow) CScanner();
  } catch (...) {
    return nullptr;
  }
}

SARN_PLUGIN_EXPORT void ReleaseScannerInstance(ScannerHandle handle) {
  CScanner* scanner = FromHandle(handle);
  if (scanner == nullptr) return;
  try {
    scanner->Clear();
  } catch (...) {
    Logger::Error("$CSD200$ Exception Occurred in ReleaseScannerInstance Function...");
  }
  delete scanner;
}

SARN_PLUGIN_EXPORT void SetLogger(ScannerHandle handle, int logType) {
  OnObject(handle, 0, "SetLogger", [&](CScanner& scanner) {
    scanner.logType = logType;
    Logger::SetLogType(logType);
    Logger::Info("$CSD200$ Log Information Started for Scanner Process... ");
    return 0;
  });
}

SARN_PLUGIN_EXPORT int InitializeScanner(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "InitializeScanner", [](CScanner& s) { return s.ScannerInitialization(); });
}

SARN_PLUGIN_EXPORT int FinalizeScanner(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "FinalizeScanner", [](CScanner& s) { return s.ScannerFinalization(); });
}

SARN_PLUGIN_EXPORT int StopScannerProcess(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "StopScannerProcess", [](CScanner& s) { return s.AbortCaptureProcess(); });
}

SARN_PLUGIN_EXPORT int StartImageCaptureProcess(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "StartCaptureProcess", [](CScanner& s) { return s.StartCaptureProcess(); });
}

SARN_PLUGIN_EXPORT int StopImageCaptureProcess(ScannerHandle) { return sarn::scanner::kPluginSuccess; }

SARN_PLUGIN_EXPORT int GetScannerInitializeStatus(ScannerHandle) { return State().initialiseStatus; }

SARN_PLUGIN_EXPORT int GetScannerInvokeStatus(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "GetScannerInvokeStatus", [](CScanner& s) { return s.invokeStatus.load(); });
}

SARN_PLUGIN_EXPORT int GetScannerImageWidth(ScannerHandle) {
  return ReadLocked([](const auto& capture) { return capture.width; });
}

SARN_PLUGIN_EXPORT int GetScannerImageHeight(ScannerHandle) {
  return ReadLocked([](const auto& capture) { return capture.height; });
}

SARN_PLUGIN_EXPORT int GetScannerImageStride(ScannerHandle) {
  return ReadLocked([](const auto& capture) { return capture.stride; });
}

SARN_PLUGIN_EXPORT float GetScannerImageHorizontalResolution(ScannerHandle handle) {
  return OnObject(handle, 0.0f, "GetScannerImageHorizontalResolution",
                  [](CScanner& s) { return static_cast<float>(s.horizontalResolution.load()); });
}

SARN_PLUGIN_EXPORT float GetScannerImageVerticalResolution(ScannerHandle handle) {
  return OnObject(handle, 0.0f, "GetScannerImageVerticalResolution",
                  [](CScanner& s) { return static_cast<float>(s.verticalResolution.load()); });
}

SARN_PLUGIN_EXPORT unsigned char* GetScannerImageData(ScannerHandle, unsigned char* buffer) {
  return CopyStored(buffer, "$CSD200$ GetRawImageData...", "$CSD200$ Source memory for GetRawImage is NULL",
                    [](const auto& capture) {
                      return std::span(capture.raw).first(static_cast<std::size_t>(capture.byteCount));
                    });
}

SARN_PLUGIN_EXPORT unsigned char* GetScannerISOTemplate(ScannerHandle, unsigned char* buffer) {
  return CopyStored(buffer, "$CSD200$ GetIsoTemplate...", "$CSD200$ Source memory for GetIsoTemplate is NULL",
                    [](const auto& capture) {
                      return std::span(capture.templateBuffer).first(static_cast<std::size_t>(capture.templateSize));
                    });
}

SARN_PLUGIN_EXPORT int GetScannerISOTemplateSize(ScannerHandle) {
  return ReadLocked([](const auto& capture) { return capture.templateSize; });
}

SARN_PLUGIN_EXPORT int SetScannerCalibrationCount(ScannerHandle handle, int count) {
  return OnObject(handle, kNoObject, "SetScannerCalibrationCount", [&](CScanner& s) {
    Logger::Info("$CSD200$ GetScannerImageCalibrationCount Function...");
    s.calibrationCount = count;
    return count;
  });
}

SARN_PLUGIN_EXPORT int GetConnectedScanner(ScannerHandle) {
  Logger::Info("$CSD200$ GetConnectedScanner Function...");
  return kScannerKindCsd200;
}

SARN_PLUGIN_EXPORT ScannerDeviceInfo GetDeviceInformation(ScannerHandle handle) {
  Logger::Info("$CSD200$ GetDeviceInformation Function...");
  return OnObject(handle, sarn::csd200::EmptyDeviceInformation(), "GetDeviceInformation",
                  [](CScanner& s) { return s.ReadDeviceInformation(); });
}

SARN_PLUGIN_EXPORT int IsScannerConnected(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "CheckScannerExist", [](CScanner& s) { return s.CheckScannerExist(); });
}

SARN_PLUGIN_EXPORT int IsCalibrationCompleted(void) { return State().calibrationCompleted; }

SARN_PLUGIN_EXPORT int WriteData(ScannerHandle, const char*, int, int) { return sarn::scanner::kPluginSuccess; }

SARN_PLUGIN_EXPORT int ReadData(ScannerHandle, char*, int*, int) { return sarn::scanner::kPluginSuccess; }

SARN_PLUGIN_EXPORT int DeleteScannerStorage(ScannerHandle) { return sarn::scanner::kPluginSuccess; }

SARN_PLUGIN_EXPORT int GetDBSensorName(ScannerHandle, char*, int*) { return sarn::scanner::kPluginSuccess; }

SARN_PLUGIN_EXPORT int StartImageCaptureProcessPreview(ScannerHandle handle) {
  return OnObject(handle, kNoObject, "StartCaptureProcessPreview",
                  [](CScanner& s) { return s.StartCaptureProcessPreview(); });
}

SARN_PLUGIN_EXPORT int GetCaptureStatus(ScannerHandle) { return State().captureStatus; }

SARN_PLUGIN_EXPORT void SetTimeout(ScannerHandle, int) {}
