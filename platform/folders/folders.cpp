#include "platform/folders.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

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

std::optional<std::filesystem::path> CheckedPrivate(const std::filesystem::path& folder) {
  if (!IsOwnPrivateFolder(folder)) return std::nullopt;
  return folder;
}

}  // namespace

bool IsOwnPrivateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

bool EnsureFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::filesystem::path current;
  for (const auto& part : folder) {
    current /= part;
    if (mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::filesystem::path> TemporaryFolder() {
  if (auto forced = Environment("SARN_TEMP_DIR")) return CheckedPrivate(*forced);
  if (auto runtime = Environment("XDG_RUNTIME_DIR")) return CheckedPrivate(*runtime);
  std::filesystem::path fallback =
      std::filesystem::path("/tmp") / (std::string(kKitFolderName) + "-" + std::to_string(getuid()));
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  return CheckedPrivate(fallback);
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
