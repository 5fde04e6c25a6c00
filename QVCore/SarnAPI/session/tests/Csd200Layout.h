// An installed kit's layout for a test or benchmark SarnSvc: the CSD200 plug-in in its "QVScnr" folder and the
// plug-in's device library two levels above it in "lib".
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ServiceProcess.h"

namespace sarn::core::session::testing {

inline void LayOutCsd200(const service::testing::ServiceProcess& service, const std::filesystem::path& plugin,
                         const std::filesystem::path& deviceLibrary) {
  namespace fs = std::filesystem;
  fs::copy_file(plugin, service.PluginFolder() / plugin.filename());
  const fs::path lib = service.Folder().parent_path() / "lib";
  fs::create_directories(lib);
  fs::copy_file(deviceLibrary, lib / deviceLibrary.filename(), fs::copy_options::overwrite_existing);
}

// Lays out `service` with the CSD200 plug-in, starts it, names its socket in FPSCANNER_SOCKET and waits until it
// reports `state` for the scanner: the plug-in finds the simulated scanner a moment after the service is up, and
// until then the service answers "no scanner". Empty on success, else what went wrong with the service's log.
inline std::string StartCsd200Service(service::testing::ServiceProcess& service, const std::filesystem::path& plugin,
                                      const std::filesystem::path& deviceLibrary, int state = 0) {
  LayOutCsd200(service, plugin, deviceLibrary);
  if (!service.Start()) return "the service did not start:\n" + service.LogText();
  setenv("FPSCANNER_SOCKET", service.Socket().c_str(), 1);
  if (!service.WaitForState(state)) {
    return "the scanner never reached state " + std::to_string(state) + ":\n" + service.LogText();
  }
  return {};
}

// The simulator's settings: a present scanner, finger `seed`, a finger after `delayMs`.
inline service::testing::ServiceSetup Csd200Setup(int seed, int delayMs) {
  service::testing::ServiceSetup setup;
  setup.plugins = {};
  setup.callLog = false;
  setup.environment = {"CG4SIM_PRESENT=present", "CG4SIM_SEED=" + std::to_string(seed),
                       "CG4SIM_FINGER_DELAY_MS=" + std::to_string(delayMs)};
  return setup;
}

}  // namespace sarn::core::session::testing
