#include "ScannerUtilities.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "ApiCodes.h"
#include "ApiState.h"
#include "CoreBinding.h"
#include "logging/Logger.h"

namespace sarn::api {

using logging::Logger;

namespace {

// The entries a one-call use needs besides the one it makes.
struct OwnCore {
  platform::module::Module module;
  CoreTable table;
};

std::optional<OwnCore> OpenOwnCore(const char* needed) {
  const auto folder = ApiFolder();
  if (!folder) return std::nullopt;
  std::string error;
  OwnCore own{platform::module::Module::Open(*folder / kCoreFileName, error), {}};
  if (!own.module.IsOpen()) return std::nullopt;
  own.table.CreateCoreInstance = own.module.Function<decltype(&::CreateCoreInstance)>("CreateCoreInstance", error);
  own.table.ReleaseCoreInstance =
      own.module.Function<decltype(&::ReleaseCoreInstance)>("ReleaseCoreInstance", error);
  own.table.SetCoreLogger = own.module.Function<decltype(&::SetCoreLogger)>("SetCoreLogger", error);
  if (own.table.CreateCoreInstance == nullptr || own.table.ReleaseCoreInstance == nullptr ||
      own.table.SetCoreLogger == nullptr || own.module.Symbol(needed, error) == nullptr) {
    Logger::Error(std::string("$SARN_API$ The core library lacks what ") + needed + " needs");
    return std::nullopt;
  }
  return own;
}

// Runs `call` with a core table holding `needed` and an instance: the capture's core and instance when they are
// there (a new instance would reset the session), else a core of its own for this one call, released and
// unloaded afterwards. False when no core could be had.
template <typename Call>
bool WithCore(const char* needed, void (*bindOwn)(OwnCore&), Call&& call) {
  CoreBinding& binding = CoreBinding::Get();
  std::lock_guard lock(binding.Mutex());
  if (binding.Loaded() && binding.Instance() != nullptr) {
    call(*binding.Table(), binding.Instance());
    return true;
  }
  Logger::Debug("$SARN_API$ Loading the core for one call");
  std::optional<OwnCore> own = OpenOwnCore(needed);
  if (!own) return false;
  bindOwn(*own);
  Logger::Debug("$SARN_API$ Create Core Instance Function call...");
  CoreHandle h = own->table.CreateCoreInstance();
  if (h == nullptr) return false;
  own->table.SetCoreLogger(h, State().inputs.enableLog);
  call(own->table, h);
  own->table.ReleaseCoreInstance(h);
  return true;
}

#define SARN_API_BIND_OWN(name)                                            \
  [](OwnCore& own) {                                                       \
    std::string error;                                                     \
    own.table.name = own.module.Function<decltype(&::name)>(#name, error); \
  }

}  // namespace

int CheckScannerConnected() {
  try {
    ScannerValues& scanner = State().scanner;
    WithCore("GetConnectedDevice", SARN_API_BIND_OWN(GetConnectedDevice), [&](const CoreTable& core, CoreHandle h) {
      scanner.lastStatus = core.GetConnectedDevice(h);
      scanner.connected = scanner.lastStatus.connectionState;
      const char* name = scanner.lastStatus.dbSensorName;
      scanner.name.Assign({name, strnlen(name, decltype(scanner.name)::kMaxLength)});
    });
    return scanner.connected;
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in IsDeviceConnected Function...");
    return State().scanner.connected;
  }
}

int WriteScannerText(const char* text, int dataId) {
  if (text == nullptr || text[0] == '\0' || dataId < 0) return kScannerBadArgument;
  try {
    int r = kScannerNoCore;
    WithCore("WriteDataToScanner", SARN_API_BIND_OWN(WriteDataToScanner), [&](const CoreTable& core, CoreHandle h) {
      r = core.WriteDataToScanner(h, text, static_cast<int>(std::strlen(text)), dataId);
    });
    return r;
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in WriteDataToScanner Function...");
    return kScannerNoCore;
  }
}

int ReadScannerText(int dataId) {
  ScannerValues& scanner = State().scanner;
  scanner.readData.Wipe();
  scanner.readDataSize = 0;
  int r = kScannerNoCore;
  try {
    WithCore("ReadDataFromScanner", SARN_API_BIND_OWN(ReadDataFromScanner), [&](const CoreTable& core, CoreHandle h) {
      r = core.ReadDataFromScanner(h, scanner.readData.Area().data(), &scanner.readDataSize, dataId);
    });
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in WriteDataToScanner Function...");
    r = kScannerNoCore;
  }
  scanner.readData.Area().back() = '\0';
  if (r != 0) {
    scanner.readData.Wipe();
    scanner.readDataSize = -1;
  }
  return r;
}

int DeleteScannerText() {
  try {
    int r = kScannerNoCore;
    WithCore("DeleteDataFromScanner", SARN_API_BIND_OWN(DeleteDataFromScanner),
             [&](const CoreTable& core, CoreHandle h) { r = core.DeleteDataFromScanner(h); });
    return r;
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in WriteDataToScanner Function...");
    return kScannerNoCore;
  }
}

void StopRunningCapture() {
  ApiState& s = State();
  {
    // During a capture call: stop its session, or keep it from starting; never load or unload anything.
    std::lock_guard stops(s.stopMutex);
    if (s.capturing.load()) {
      s.stopRequested.store(true);
      const CoreTable* core = CoreBinding::Get().Table();
      CoreHandle h = CoreBinding::Get().Instance();
      if (core != nullptr && h != nullptr) core->ExitCaptureProcess(h);
      return;
    }
  }
  try {
    WithCore("ExitCaptureProcess", SARN_API_BIND_OWN(ExitCaptureProcess),
             [](const CoreTable& core, CoreHandle h) { core.ExitCaptureProcess(h); });
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in WriteDataToScanner Function...");
  }
}

}  // namespace sarn::api
