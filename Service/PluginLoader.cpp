// One loader's life: load and bind the plug-in, then attach, wait, initialise, publish, watch, for as long as the
// service runs.
#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "PluginHost.h"
#include "logging/Logger.h"
#include "platform/module.h"
#include "protocol/PipeSizes.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::service {

using logging::Logger;

namespace {

constexpr int kLoaderFailed = -102;
constexpr int kCalibrationCount = 5;
constexpr int kPluginLogAll = 1;

// What activation learns from the still-private instance before it is published.
struct ScannerFacts {
  int connectionState = 0;
  int kind = kScannerKindNone;
  std::optional<ScannerDeviceInfo> info;
  std::optional<std::vector<char>> sensorName;  // set when the plug-in named one; empty to clear
};

template <std::size_t N>
void CopyDeviceText(char (&field)[N], const char (&text)[kScannerDeviceTextBytes]) {
  std::memset(field, 0, N);
  const std::size_t length = strnlen(text, kScannerDeviceTextBytes - 1);
  std::memcpy(field, text, std::min(length, N - 1));
}

ScannerFacts GatherFacts(const PluginEntryPoints& api, ScannerHandle handle) {
  ScannerFacts facts;
  facts.connectionState = api.IsScannerConnected(handle);
  Logger::Info(Logger::Format("Device connected is  = %d", facts.connectionState));
  if (api.GetConnectedScanner != nullptr) facts.kind = api.GetConnectedScanner(handle);
  if (api.GetDeviceInformation != nullptr) {
    facts.info = api.GetDeviceInformation(handle);
    facts.info->serialNumber[kScannerDeviceTextBytes - 1] = '\0';
    facts.info->make[kScannerDeviceTextBytes - 1] = '\0';
    facts.info->model[kScannerDeviceTextBytes - 1] = '\0';
    Logger::Info(Logger::Format("$WinService$ serial %s, model %s, make %s", facts.info->serialNumber,
                                facts.info->model, facts.info->make));
    Logger::Info(Logger::Format("Device id = %d", facts.info->deviceId));
    Logger::Info(Logger::Format("Vendor id = %d", facts.info->vendorId));
  }
  std::vector<char> buffer(protocol::kSensorNameBytes, '\0');
  int size = -1;
  const int result = api.GetDBSensorName(handle, buffer.data(), &size);
  if (result != 0) {
    facts.sensorName = std::vector<char>();
  } else if (size > 0) {
    Logger::Info(Logger::Format("$CScanner$ localScannerSize... %d", size));
    buffer.resize(std::min<std::size_t>(static_cast<std::size_t>(size), protocol::kSensorNameBytes));
    facts.sensorName = std::move(buffer);
  }
  return facts;
}

void ApplyFacts(const ScannerFacts& facts, ScannerStatusReply& status) {
  status.connectionState = facts.connectionState;
  status.scannerKind = facts.kind;
  if (facts.info) {
    CopyDeviceText(status.serialNumber, facts.info->serialNumber);
    CopyDeviceText(status.make, facts.info->make);
    CopyDeviceText(status.model, facts.info->model);
    status.vendorId = facts.info->vendorId;
    status.deviceId = facts.info->deviceId;
  }
  if (facts.sensorName) {
    std::memset(status.dbSensorName, 0, sizeof status.dbSensorName);
    std::memcpy(status.dbSensorName, facts.sensorName->data(), facts.sensorName->size());
  }
}

void MarkRemoved(ScannerStatusReply& status) {
  status.connectionState = protocol::kNoScanner;
  status.scannerKind = kScannerKindNone;
  std::memset(status.serialNumber, 0, sizeof status.serialNumber);
}

}  // namespace

int PluginHost::LoadScannerLib(const std::filesystem::path& path) {
  try {
    Logger::Info("$WinService$ Start of LoadScannerLib Function... " + path.string());
    std::string error;
    platform::module::Module module = platform::module::Module::Open(path, error);
    if (!module.IsOpen()) {
      Logger::Error("$WinService$ Unable to Find/Load Scanner dll... " + path.string() + ": " + error);
      return kLoaderFailed;
    }
    const PluginEntryPoints api = BindEntryPoints(module);
    if (const std::string missing = FirstMissingRequired(api); !missing.empty()) {
      Logger::Error("$WinService$ the plug-in lacks " + missing + ": " + path.string());
      return kLoaderFailed;
    }
    if (!ClaimLibrary(reinterpret_cast<const void*>(api.CreateScannerInstance))) {
      Logger::Warning("$WinService$ the library is already loaded by another file: " + path.string());
      return kLoaderFailed;
    }
    Logger::Info("$WinService$ Scanner dll Loaded Successfully...");
    while (!Stopping()) {
      Logger::Info("$WinService$ Create Scanner Instance...");
      const ScannerHandle handle = api.CreateScannerInstance();
      if (handle == nullptr) {
        Logger::Error("$WinService$ the plug-in made no scanner instance");
        Pause();
        continue;
      }
      api.SetLogger(handle, kPluginLogAll);
      if (!WaitForScanner(api, handle) || !Activate(api, handle)) continue;
      WatchForRemoval(api, handle);
    }
    return 0;
  } catch (const std::exception& error) {
    Logger::Error(std::string("$WinService$ Exception Occurred in LoadScannerLib Function... ") + error.what());
    return kLoaderFailed;
  }
}

bool PluginHost::WaitForScanner(const PluginEntryPoints& api, ScannerHandle handle) {
  for (;;) {
    if (!Pause()) {
      api.ReleaseScannerInstance(handle);
      return false;
    }
    if (api.IsScannerConnected(handle) == 0 && !state_.ScannerActive()) break;
  }
  Logger::Info("$WinService$ Scanner Connnected...");
  return true;
}

bool PluginHost::Activate(const PluginEntryPoints& api, ScannerHandle handle) {
  std::lock_guard init(state_.InitLock());
  if (state_.ScannerActive()) {
    api.ReleaseScannerInstance(handle);
    return false;
  }
  api.SetScannerCalibrationCount(handle, kCalibrationCount);
  const int result = api.InitializeScanner(handle);
  Logger::Info("$WinService$ Scanner InitializeScannerProcess...");
  if (result != 0) {
    api.FinalizeScanner(handle);
    api.ReleaseScannerInstance(handle);
    Logger::Error(Logger::Format("$WinService$ Result: %d", result));
    Logger::Error("$WinService$ Unable to initialize the connected scanner...");
    return false;
  }
  Logger::Info("$WinService$ Scanner Initialize success...");
  const ScannerFacts facts = GatherFacts(api, handle);
  std::unique_lock use(state_.UseLock());
  state_.Publish({api, handle}, [&facts](ScannerStatusReply& status) { ApplyFacts(facts, status); });
  return true;
}

void PluginHost::WatchForRemoval(const PluginEntryPoints& api, ScannerHandle handle) {
  while (Pause()) {
    std::unique_lock use(state_.UseLock(), std::try_to_lock);
    if (!use.owns_lock() || !state_.monitorEnabled) continue;
    if (api.IsScannerConnected(handle) == 0) continue;
    state_.Withdraw(MarkRemoved);
    Logger::Info("Scanner Removed");
    api.FinalizeScanner(handle);
    api.ReleaseScannerInstance(handle);
    return;
  }
}

}  // namespace sarn::service
