// What the service's threads share: the scanner status record, the published active scanner and the flags the
// handlers and the plug-in host use to stay out of each other's way.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <sys/types.h>

#include "PluginEntryPoints.h"
#include "protocol/ScannerStatusReply.h"

namespace sarn::service {

struct ActiveScanner {
  PluginEntryPoints api;
  ScannerHandle handle = nullptr;
};

// Captures belong to the user who asked for them: only that user, or root, may stop one or take the image it
// left in the plug-in.
bool MayUse(std::optional<uid_t> caller, std::optional<uid_t> owner);

struct CaptureRun {
  std::uint64_t number = 0;
  uid_t owner = 0;
};

// `captureRunning`: set around the plug-in's capture and preview start calls; a stop waits on it. Each run has
// its own number, so that a stop waiting for one capture never mistakes the next one for it.
class CaptureFlag {
 public:
  // Marks a capture of `owner` running; its number.
  std::uint64_t Begin(uid_t owner);
  void End();
  // The running capture, or nullopt.
  std::optional<CaptureRun> Running() const;
  // Waits until capture `run` has ended or `bound` has passed; true when it has ended.
  bool WaitEnded(std::uint64_t run, std::chrono::milliseconds bound) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable ended_;
  bool running_ = false;
  std::uint64_t run_ = 0;
  uid_t owner_ = 0;
};

class ServiceState {
 public:
  ServiceState();

  // The status record, read and changed whole under its own lock.
  ScannerStatusReply Status() const;
  void UpdateStatus(const std::function<void(ScannerStatusReply&)>& change);

  // Handlers that call into the plug-in hold it shared for their whole run; the plug-in host holds it exclusive
  // to publish, withdraw, and poll for removal.
  std::shared_mutex& UseLock() { return useLock_; }

  // The active scanner, while one is published. Call with the use lock held.
  std::optional<ActiveScanner> Active() const;
  bool ScannerActive() const { return scannerActive_; }
  // Call with the use lock exclusive. Publication sets the status change and the active flag together.
  void Publish(const ActiveScanner& scanner, const std::function<void(ScannerStatusReply&)>& statusChange);
  void Withdraw(const std::function<void(ScannerStatusReply&)>& statusChange);

  // Serialises plug-in initialisation across loaders, so that at most one scanner is initialised for activation.
  std::mutex& InitLock() { return initLock_; }

  // 0 from a command's start until its last reply was written; a failed write leaves it 0.
  std::atomic<bool> monitorEnabled{true};
  CaptureFlag capture;

 private:
  mutable std::mutex statusMutex_;
  ScannerStatusReply status_{};
  std::shared_mutex useLock_;
  std::mutex initLock_;
  std::atomic<bool> scannerActive_{false};
  ActiveScanner active_;
};

}  // namespace sarn::service
