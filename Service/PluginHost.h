// The scanner plug-in host: one loader thread per plug-in file. Each loader waits for its scanner, initialises
// it, publishes it when no other scanner is active, and watches for its removal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ServiceState.h"

namespace sarn::service {

struct PluginHostOptions {
  std::filesystem::path folder;                    // the "QVScnr" folder
  std::chrono::milliseconds pollInterval{1000};    // waiting for a scanner, watching for its removal
};

class PluginHost {
 public:
  PluginHost(ServiceState& state, PluginHostOptions options) : state_(state), options_(std::move(options)) {}
  ~PluginHost() { Stop(); }
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Searches the folder, records the outcome in the status record and starts one loader per file.
  void StartScannerLoaders();
  // Wakes every loader and joins it. The active instance stays as it is.
  void Stop();

 private:
  int LoadScannerLib(const std::filesystem::path& path);
  // Polls until the instance's scanner is present and no scanner is active; false (instance released) at stop.
  bool WaitForScanner(const PluginEntryPoints& api, ScannerHandle handle);
  // Initialises the instance and publishes it; false (instance finalised and released) when it fails or another
  // scanner became active first.
  bool Activate(const PluginEntryPoints& api, ScannerHandle handle);
  // Polls for removal while no command uses the plug-in; withdraws, finalises and releases on removal. Returns
  // at removal or at stop (the instance then stays as it is).
  void WatchForRemoval(const PluginEntryPoints& api, ScannerHandle handle);
  // Sleeps one poll interval; false when the host is stopping.
  bool Pause();
  bool Stopping();
  // True when this library is not yet held by another loader (recorded by one of its exports' address).
  bool ClaimLibrary(const void* entry);

  ServiceState& state_;
  PluginHostOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::set<const void*> libraries_;
  std::vector<std::thread> loaders_;
};

}  // namespace sarn::service
