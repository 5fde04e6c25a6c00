#include "PluginHost.h"

#include <cstring>
#include <exception>
#include <system_error>

#include "PluginFolder.h"
#include "logging/Logger.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::service {

using logging::Logger;

void PluginHost::StartScannerLoaders() {
  Logger::Info("$WinService$ Scanner dll Path is " + options_.folder.string());
  const PluginFolderContents contents = SearchPluginFolder(options_.folder);
  using Outcome = PluginFolderContents::Outcome;
  if (contents.outcome == Outcome::NoFolder) {
    Logger::Error("$WinService$ Unable to find the Scanner Directory...");
    state_.UpdateStatus([](ScannerStatusReply& status) { status.connectionState = protocol::kNoPluginFolder; });
    return;
  }
  if (contents.outcome == Outcome::NoFile) {
    Logger::Error("$WinService$ No Scanner Dll present in the Scanner Directory...");
    state_.UpdateStatus([](ScannerStatusReply& status) { status.connectionState = protocol::kNoPluginFile; });
    return;
  }
  Logger::Info("$WinService$ Dll file");
  state_.UpdateStatus([](ScannerStatusReply& status) {
    status.connectionState = protocol::kNoScanner;
    status.scannerKind = kScannerKindNone;
    std::memset(status.serialNumber, 0, sizeof status.serialNumber);
  });
  std::lock_guard lock(mutex_);
  for (const auto& path : contents.files) {
    Logger::Info("$WinService$ loader for " + path.string());
    try {
      loaders_.emplace_back([this, path] { LoadScannerLib(path); });
    } catch (const std::system_error&) {
      Logger::Error("$WinService$ Unable to create the thread");
    }
  }
}

void PluginHost::Stop() {
  std::vector<std::thread> loaders;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    loaders.swap(loaders_);
  }
  wake_.notify_all();
  for (auto& loader : loaders) loader.join();
}

bool PluginHost::Pause() {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, options_.pollInterval, [this] { return stopping_; });
}

bool PluginHost::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool PluginHost::ClaimLibrary(const void* entry) {
  std::lock_guard lock(mutex_);
  return libraries_.insert(entry).second;
}

}  // namespace sarn::service
