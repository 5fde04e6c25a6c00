#include "instance/Registry.h"

#include <map>
#include <mutex>
#include <string>

#include "instance/CoreModule.h"
#include "logging/Logger.h"

namespace sarn::core::instance {
namespace {

using logging::Logger;

struct Instances {
  std::mutex lock;
  std::map<Handle, std::shared_ptr<CScanner>> live;
  std::shared_ptr<CScanner> current;
};

Instances& Table() {
  static Instances table;
  return table;
}

bool SessionRunning() { return Module().flags.sessionRunning.load(); }

void ClearInstance(CScanner& scanner) {
  std::lock_guard<std::mutex> hold(Module().state.lock);
  scanner.image.Release();
  scanner.templateBuffer.Reset();
  scanner.fields.horizontalResolution = scanner.fields.verticalResolution = 0.0f;
}

}  // namespace

Handle CreateInstance() {
  auto scanner = std::make_shared<CScanner>();
  const Handle handle = scanner.get();
  if (!SessionRunning()) ResetModuleForInstance();
  Instances& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  table.live[handle] = scanner;
  table.current = std::move(scanner);
  return handle;
}

bool ReleaseInstance(Handle handle) {
  std::shared_ptr<CScanner> scanner;
  {
    Instances& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    const auto found = table.live.find(handle);
    if (found == table.live.end()) return false;
    scanner = std::move(found->second);
    table.live.erase(found);
    table.current.reset();
  }
  Logger::Debug("$QVCore$ Start of Clear Function...");
  if (!SessionRunning()) {
    ClearInstance(*scanner);
    ClearModule();
  }
  Logger::Debug("$QVCore$ End of Clear Function...");
  return true;
}

std::shared_ptr<CScanner> Lookup(Handle handle, const char* caller) {
  if (handle != nullptr) {
    Instances& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    const auto found = table.live.find(handle);
    if (found != table.live.end()) return found->second;
  }
  Logger::Error(std::string("$QVCore$ ") + caller + ": no such core instance");
  return nullptr;
}

std::shared_ptr<CScanner> Current() {
  Instances& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  return table.current;
}

}  // namespace sarn::core::instance
