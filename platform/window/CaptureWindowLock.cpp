#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/folders.h"
#include "platform/window.h"

namespace sarn::platform::window {
namespace {

constexpr const char* kLockFileName = "capture-window.lock";

int OpenLockFile() {
  const auto path = CaptureWindowLockPath();
  if (!path) return -1;
  int descriptor;
  do {
    descriptor = ::open(path->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool TryLock(int descriptor) {
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

std::optional<std::filesystem::path> CaptureWindowLockPath() {
  const auto folder = folders::TemporaryFolder();
  if (!folder) return std::nullopt;
  return *folder / kLockFileName;
}

std::optional<CaptureWindowLock> CaptureWindowLock::TryAcquire() {
  const int descriptor = OpenLockFile();
  if (descriptor < 0) return std::nullopt;
  if (!TryLock(descriptor)) {
    ::close(descriptor);
    return std::nullopt;
  }
  return CaptureWindowLock(descriptor);
}

CaptureWindowLock::CaptureWindowLock(CaptureWindowLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

CaptureWindowLock& CaptureWindowLock::operator=(CaptureWindowLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

// Closing the descriptor drops the flock.
CaptureWindowLock::~CaptureWindowLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool IsCaptureWindowOpen() {
  const int descriptor = OpenLockFile();
  if (descriptor < 0) return false;
  const bool free = TryLock(descriptor);
  ::close(descriptor);
  return !free;
}

}  // namespace sarn::platform::window
