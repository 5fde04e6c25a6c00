// Built once per deliverable; SARN_LOGGER_FLAVOUR names the deliverable's flavour (Core, Api, Plugin, Service).
#include "logging/Logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <new>
#include <vector>

#include "logging/LogFormat.h"

#ifndef SARN_LOGGER_FLAVOUR
#error "SARN_LOGGER_FLAVOUR must name the deliverable's Logger flavour"
#endif

namespace sarn::logging {
namespace {

constexpr const LoggerFlavour& kFlavour = flavours::SARN_LOGGER_FLAVOUR;

std::atomic<int> gMask{0};

// Never destroyed: threads that still log while the process ends must find a valid lock. It lives in static
// storage rather than on the heap, so a deliverable that is unloaded leaves nothing allocated behind.
std::mutex& AppendLock() {
  alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
  static std::mutex* lock = new (storage) std::mutex;
  return *lock;
}

void WriteIfPasses(int level, std::string_view text) {
  if (!LevelPasses(kFlavour, gMask.load(std::memory_order_relaxed), level)) return;
  Logger::Write(level, text);
}

}  // namespace

void Logger::Write(int level, std::string_view text) {
  try {
    std::lock_guard<std::mutex> hold(AppendLock());
    AppendLogLine(kFlavour, level, text);
  } catch (...) {
    // A line that cannot be written is dropped; the logger never stops its caller.
  }
}

void Logger::Debug(std::string_view text) { WriteIfPasses(kLevelDebug, text); }
void Logger::Info(std::string_view text) { WriteIfPasses(kLevelInfo, text); }
void Logger::Warning(std::string_view text) { WriteIfPasses(kLevelWarning, text); }
void Logger::Error(std::string_view text) { WriteIfPasses(kLevelError, text); }

void Logger::SetMask(int mask) { gMask.store(mask, std::memory_order_relaxed); }
int Logger::Mask() { return gMask.load(std::memory_order_relaxed); }

void Logger::SetLogType(int logType) {
  int previous = gMask.load(std::memory_order_relaxed);
  while (!gMask.compare_exchange_weak(previous, MaskForLogType(kFlavour, logType, previous),
                                      std::memory_order_relaxed)) {
  }
}

std::string Logger::Format(const char* format, ...) {
  try {
    std::vector<char> text(kFlavour.formatLimit + 1);
    va_list arguments;
    va_start(arguments, format);
    const int needed = std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    if (needed < 0) return {};
    return std::string(text.data());
  } catch (...) {
    return {};
  }
}

const LoggerFlavour& Logger::Flavour() { return kFlavour; }

}  // namespace sarn::logging
