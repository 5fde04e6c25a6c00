#include "instance/CoreModule.h"

#include <mutex>

#include "logging/Logger.h"
#include "platform/window.h"

namespace sarn::core::instance {

namespace {

// The core's message boxes and its window layer's debug lines log through the core's Logger.
CoreModule& MakeModule() {
  static CoreModule module;
  platform::window::SetBoxLogSink([](std::string_view line) { logging::Logger::Info(line); });
  platform::window::SetDebugLogSink([](std::string_view line) { logging::Logger::Debug(line); });
  return module;
}

}  // namespace

CoreModule& Module() {
  static CoreModule& module = MakeModule();
  return module;
}

void ResetModuleForInstance() {
  CoreModule& module = Module();
  module.flags.threadCount.store(0);
  module.flags.extractionFinish.store(0);
  std::lock_guard<std::mutex> hold(module.state.lock);
  module.state.settings.calibrationCount = 0;
  module.state.results.initialisationStatus = 0;
  module.state.results.ClearCapture();
}

void ClearModule() {
  CoreModule& module = Module();
  module.flags.extractionFinish.store(0);
  std::lock_guard<std::mutex> hold(module.state.lock);
  module.state.results.ClearCapture();
  module.state.results.initialisationStatus = 0;
  module.slots.ResetTemplateSlots();
  module.sharedTemplate.Reset();
}

}  // namespace sarn::core::instance
