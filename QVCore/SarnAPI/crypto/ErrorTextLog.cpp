#include "crypto/ErrorTextLog.h"

#include <mutex>
#include <new>

#include "logging/StampedLog.h"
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

std::string_view WithoutLineEnds(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ErrorTextLine(const platform::clock::CalendarTime& time, std::string_view text) {
  return logging::BracketStamp(time).append(WithoutLineEnds(text)).append("\n");
}

void AppendErrorText(const std::filesystem::path& file, std::string_view text) {
  if (text.empty()) return;
  try {
    const std::string stamp = logging::BracketStamp(platform::clock::LocalNow());
    std::lock_guard<std::mutex> hold(AppendLock());
    logging::AppendStampedEntry(file, stamp, WithoutLineEnds(text), "\n");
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
