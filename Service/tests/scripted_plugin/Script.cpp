#include "Script.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace sarn::scripted {

namespace {

// The last script read, kept while the file stays the same one (tests replace it by renaming a new file).
struct CachedScript {
  std::mutex mutex;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  bool valid = false;
  Script script;
};

}  // namespace

Script Script::Load() {
  const char* path = std::getenv("SARN_SCRIPTED_PLUGIN");
  if (path == nullptr) return Script();
  static CachedScript cache;
  struct stat info{};
  if (stat(path, &info) != 0) return Script();
  std::lock_guard lock(cache.mutex);
  if (cache.valid && cache.device == info.st_dev && cache.inode == info.st_ino &&
      cache.modified.tv_sec == info.st_mtim.tv_sec && cache.modified.tv_nsec == info.st_mtim.tv_nsec) {
    return cache.script;
  }
  Script script = Read(path);
  cache.device = info.st_dev;
  cache.inode = info.st_ino;
  cache.modified = info.st_mtim;
  cache.valid = true;
  cache.script = script;
  return script;
}

Script Script::Read(const char* path) {
  Script script;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    script.values_[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return script;
}

int Script::Int(const std::string& key, int fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : std::atoi(found->second.c_str());
}

std::string Script::Text(const std::string& key, const std::string& fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

void LogCall(const char* call, int instance, const char* phase) {
  const char* path = std::getenv("SARN_SCRIPTED_PLUGIN_LOG");
  if (path == nullptr) return;
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&LogCall), &info);
  const std::string library =
      info.dli_fname != nullptr ? std::filesystem::path(info.dli_fname).filename().string() : "?";
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::ostringstream line;
  line << library << ' ' << call << ' ' << instance << ' ' << phase << ' '
       << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << '\n';
  const std::string text = line.str();
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
  close(fd);
}

}  // namespace sarn::scripted
