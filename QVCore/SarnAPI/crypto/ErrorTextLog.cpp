#include "crypto/ErrorTextLog.h"

#include <cstdio>
#include <mutex>
#include <new>

#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::core::crypto {
namespace {

// Never destroyed, so late writers at exit still find it; kept in the library's own storage rather than on the
// heap, so unloading the library leaves nothing behind.
std::mutex& AppendLock() {
  alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
  static std::mutex* lock = new (storage) std::mutex;
  return *lock;
}

}  // namespace

std::string ErrorTextLine(const platform::clock::CalendarTime& time, std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  char prefix[96];
  std::snprintf(prefix, sizeof prefix, "[%d/%d/%d - %d:%d:%d:%d]", time.month, time.day, time.year, time.hour,
                time.minute, time.second, time.millisecond);
  std::string line(prefix);
  line.append(text);
  line.push_back('\n');
  return line;
}

void AppendErrorText(const std::filesystem::path& file, std::string_view text) {
  if (text.empty()) return;
  try {
    const std::string line = ErrorTextLine(platform::clock::LocalNow(), text);
    std::lock_guard<std::mutex> hold(AppendLock());
    if (!platform::folders::EnsureFolder(file.parent_path())) return;
    platform::files::AppendLine(file, line);
  } catch (...) {
    // An error line that cannot be written is dropped; the caller's result already tells the failure.
  }
}

void CryptoErrorLog(std::string_view text) {
  try {
    AppendErrorText(platform::folders::SystemFolder() / kCryptoLogFileName, text);
  } catch (...) {
  }
}

}  // namespace sarn::core::crypto
