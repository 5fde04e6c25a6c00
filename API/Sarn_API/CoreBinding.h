// The loaded core library, its bound table and the current core instance. Loading, unloading and changing the
// instance happen under Mutex(); the table and the instance are also published atomically, so that a stop call
// from a second thread reads them without waiting for that mutex.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "CoreTable.h"
#include "platform/module.h"

namespace sarn::api {

inline constexpr const char* kCoreFileName = "libQVCore.so";

// The folder of this library; the core, the public key and the default certificate sit in it.
std::optional<std::filesystem::path> ApiFolder();

class CoreBinding {
 public:
  static CoreBinding& Get();

  std::mutex& Mutex() { return mutex_; }

  // The rest need Mutex() held.

  // 0 when the core is loaded and every entry bound (also when it already was), 1 when the core is missing or
  // lacks an entry (nothing stays loaded), 2 on an unexpected failure.
  int Load();
  // Releases nothing: drops the table and the library, and the certificate inputs with them.
  void Unload();
  // Loads the core, releases the current instance and makes a new one with its logger: 0, or 2 when the core
  // cannot be loaded or gives no instance.
  int CreateInstance(int logType);
  // Releases the current instance, then unloads the core.
  void ReleaseInstance();

  bool Loaded() const { return table_.load() != nullptr; }
  const CoreTable* Table() const { return table_.load(); }
  CoreHandle Instance() const { return instance_.load(); }

 private:
  CoreBinding() = default;
  std::mutex mutex_;
  platform::module::Module module_;
  std::unique_ptr<CoreTable> owned_;
  std::atomic<const CoreTable*> table_{nullptr};
  std::atomic<CoreHandle> instance_{nullptr};
};

}  // namespace sarn::api
