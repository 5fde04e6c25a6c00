#include "ServiceState.h"

#include "protocol/ServiceResultCode.h"

namespace sarn::service {

bool MayUse(std::optional<uid_t> caller, std::optional<uid_t> owner) {
  if (!caller) return false;
  return *caller == 0 || (owner && *owner == *caller);
}

std::uint64_t CaptureFlag::Begin(uid_t owner) {
  std::lock_guard lock(mutex_);
  running_ = true;
  owner_ = owner;
  return ++run_;
}

void CaptureFlag::End() {
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  ended_.notify_all();
}

std::optional<CaptureRun> CaptureFlag::Running() const {
  std::lock_guard lock(mutex_);
  if (!running_) return std::nullopt;
  return CaptureRun{run_, owner_};
}

bool CaptureFlag::WaitEnded(std::uint64_t run, std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, bound, [this, run] { return !running_ || run_ != run; });
}

ServiceState::ServiceState() {
  // Nothing is known before the plug-in folder was searched: no scanner, of no kind.
  status_.connectionState = protocol::kNoScanner;
  status_.scannerKind = kScannerKindNone;
}

ScannerStatusReply ServiceState::Status() const {
  std::lock_guard lock(statusMutex_);
  return status_;
}

void ServiceState::UpdateStatus(const std::function<void(ScannerStatusReply&)>& change) {
  std::lock_guard lock(statusMutex_);
  change(status_);
}

std::optional<ActiveScanner> ServiceState::Active() const {
  if (!scannerActive_) return std::nullopt;
  return active_;
}

void ServiceState::Publish(const ActiveScanner& scanner,
                           const std::function<void(ScannerStatusReply&)>& statusChange) {
  active_ = scanner;
  std::lock_guard lock(statusMutex_);
  statusChange(status_);
  scannerActive_ = true;
}

void ServiceState::Withdraw(const std::function<void(ScannerStatusReply&)>& statusChange) {
  std::lock_guard lock(statusMutex_);
  scannerActive_ = false;
  statusChange(status_);
}

}  // namespace sarn::service
