#include "platform/folders.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace sarn::platform::folders {
namespace {

constexpr const char* kKitFolderName = "talvenic-morvane";

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path HomeFolder() {
  if (auto home = Environment("HOME")) return *home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

constexpr mode_t kPrivateFolderMode = 0700;

class FolderDescriptor {
 public:
  explicit FolderDescriptor(int fd) : fd_(fd) {}
  ~FolderDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FolderDescriptor(const FolderDescriptor&) = delete;
  FolderDescriptor& operator=(FolderDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A folder on the way to one of the kit's own: root's or the caller's, and writable by others only when sticky
// (as /tmp), so that no other user can swap what lies below it. Empty when it holds up, else the reason.
std::string WhyNotSafeParent(const struct stat& info) {
  if (info.st_uid != 0 && info.st_uid != geteuid()) return ": belongs to another user";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
    return ": other users may write it";
  }
  return {};
}

std::optional<std::filesystem::path> CheckedPrivate(const std::filesystem::path& folder, std::string* refused) {
  std::string why = WhyNotOwnFolder(folder, false);
  if (why.empty()) return folder;
  if (refused != nullptr) *refused = std::move(why);
  return std::nullopt;
}

}  // namespace

std::string WhyNotOwnFolder(const std::filesystem::path& folder, bool create) {
  if (folder.empty()) return "no folder named";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
  if (error) return "cannot be resolved";
  std::vector<std::string> parts;
  for (const auto& part : absolute.relative_path()) {
    if (!part.empty() && part != ".") parts.push_back(part.string());
  }
  FolderDescriptor current(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::filesystem::path walked = "/";
  struct stat info {};
  if (!current.valid() || fstat(current.get(), &info) != 0) return "/: " + std::string(std::strerror(errno));
  for (const std::string& part : parts) {
    walked /= part;
    // The parent holds up: whatever stands in it now stays as it was seen.
    if (const std::string why = WhyNotSafeParent(info); !why.empty()) return walked.parent_path().string() + why;
    FolderDescriptor next(openat(current.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    if (!next.valid() && errno == ENOENT && create) {
      if (mkdirat(current.get(), part.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        return walked.string() + ": " + std::strerror(errno);
      }
      next = FolderDescriptor(openat(current.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    }
    if (!next.valid()) {
      const bool notFolder = errno == ENOTDIR || errno == ELOOP;
      return walked.string() + ": " + (notFolder ? "not a folder (a file or a link)" : std::strerror(errno));
    }
    if (fstat(next.get(), &info) != 0) return walked.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return walked.string() + ": not a folder (a file or a link)";
    current = std::move(next);
  }
  if (info.st_uid != geteuid()) return absolute.string() + ": belongs to another user";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return absolute.string() + ": other users may write it";
  return {};
}

bool IsOwnPrivateFolder(const std::filesystem::path& folder) { return WhyNotOwnFolder(folder, false).empty(); }

bool EnsureFolder(const std::filesystem::path& folder) { return WhyNotOwnFolder(folder, true).empty(); }

std::optional<std::filesystem::path> TemporaryFolder(std::string* refused) {
  if (auto forced = Environment("SARN_TEMP_DIR")) return CheckedPrivate(*forced, refused);
  if (auto runtime = Environment("XDG_RUNTIME_DIR")) return CheckedPrivate(*runtime, refused);
  std::filesystem::path fallback =
      std::filesystem::path("/tmp") / (std::string(kKitFolderName) + "-" + std::to_string(getuid()));
  if (mkdir(fallback.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return std::nullopt;
  return CheckedPrivate(fallback, refused);
}

std::filesystem::path SystemFolder() {
  if (auto forced = Environment("SARN_SYSTEM_DIR")) return *forced;
  const std::filesystem::path shared = std::filesystem::path("/var/lib") / kKitFolderName;
  struct stat info {};
  if (stat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(shared.c_str(), W_OK) == 0) {
    return shared;
  }
  std::filesystem::path state;
  if (auto xdgState = Environment("XDG_STATE_HOME")) {
    state = *xdgState;
  } else {
    state = HomeFolder() / ".local" / "state";
  }
  return state / kKitFolderName;
}

std::optional<std::filesystem::path> ModulePath(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
    return std::nullopt;
  }
  std::error_code error;
  auto resolved = std::filesystem::canonical(info.dli_fname, error);
  if (error) return std::nullopt;
  return resolved;
}

std::optional<std::filesystem::path> ModuleFolder(const void* address) {
  auto path = ModulePath(address);
  if (!path) return std::nullopt;
  return path->parent_path();
}

}  // namespace sarn::platform::folders
