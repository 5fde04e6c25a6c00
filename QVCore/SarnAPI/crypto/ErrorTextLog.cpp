#include "crypto/ErrorTextLog.h"

#include <cstdio>
#include <mutex>

#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::core::crypto {
namespace {

std::mutex& AppendLock() {
  static auto* lock = new std::mutex;  // never destroyed: late writers at exit still find it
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
