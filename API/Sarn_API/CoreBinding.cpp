#include "CoreBinding.h"

#include <exception>
#include <string>

#include "ApiState.h"
#include "logging/Logger.h"
#include "platform/folders.h"

namespace sarn::api {

using logging::Logger;

namespace {

void Anchor() {}

// Binds every entry of the table; false, with the first missing name logged, when one is not exported.
bool BindAll(const platform::module::Module& module, CoreTable& table) {
  std::string error;
#define SARN_API_CORE_BIND(name)                                                          \
  table.name = module.Function<decltype(&::name)>(#name, error);                          \
  if (table.name == nullptr) {                                                            \
    Logger::Error("$SARN_API$ The core library does not export " #name "; not loaded"); \
    return false;                                                                         \
  }
  SARN_API_CORE_EXPORTS(SARN_API_CORE_BIND)
#undef SARN_API_CORE_BIND
  return true;
}

}  // namespace

std::optional<std::filesystem::path> ApiFolder() {
  return platform::folders::ModuleFolder(reinterpret_cast<const void*>(&Anchor));
}

CoreBinding& CoreBinding::Get() {
  static CoreBinding binding;
  return binding;
}

int CoreBinding::Load() {
  Logger::Debug("$SARN_API$ Start of LoadCoreLib Function...");
  if (Loaded()) return 0;
  try {
    const auto folder = ApiFolder();
    if (!folder) return 1;
    std::string error;
    auto module = platform::module::Module::Open(*folder / kCoreFileName, error);
    if (!module.IsOpen()) {
      Logger::Debug("$SARN_API$ Unable to Find " + std::string(kCoreFileName) + "...");
      return 1;
    }
    auto table = std::make_unique<CoreTable>();
    if (!BindAll(module, *table)) return 1;  // the module closes here
    module_ = std::move(module);
    owned_ = std::move(table);
    table_.store(owned_.get());
    Logger::Debug("$SARN_API$ QVCore Load Successfully...");
    return 0;
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in LoadCoreLib Function...");
    return 2;
  }
}

void CoreBinding::Unload() {
  Logger::Debug("$SARN_API$ Start of UnLoadCoreLib Function...");
  instance_.store(nullptr);
  table_.store(nullptr);
  owned_.reset();
  module_.Close();
  State().inputs.certificateFile.Wipe();
  State().inputs.certificateText.Wipe();
  Logger::Debug("$SARN_API$ End of UnLoadCoreLib Function...");
}

int CoreBinding::CreateInstance(int logType) {
  Logger::Debug("$SARN_API$ Start of CreateCoreInstance Function...");
  if (Load() != 0) {
    Logger::Error("$SARN_API$ Unable to LoadCoreLib function. Don't Proceed");
    return 2;
  }
  const CoreTable& table = *Table();
  // The previous instance holds nothing a new one would not discard: release it before making the next.
  if (CoreHandle previous = instance_.exchange(nullptr)) table.ReleaseCoreInstance(previous);
  CoreHandle handle = table.CreateCoreInstance();
  if (handle == nullptr) {
    Logger::Error("$SARN_API$ The core gave no instance");
    return 2;
  }
  table.SetCoreLogger(handle, logType);
  instance_.store(handle);
  return 0;
}

void CoreBinding::ReleaseInstance() {
  Logger::Debug("$SARN_API$ Start of ReleaseCoreInstance Function...");
  if (const CoreTable* table = Table()) {
    if (CoreHandle handle = instance_.exchange(nullptr)) {
      table->ReleaseCoreInstance(handle);
      Logger::Debug("$SARN_API$ Successfully Release the Core Instance Process...");
    }
  }
  Unload();
  Logger::Debug("$SARN_API$ End of ReleaseCoreInstance Function...");
}

}  // namespace sarn::api
