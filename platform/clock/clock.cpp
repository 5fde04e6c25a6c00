#include "platform/clock.h"

#include <atomic>
#include <cstdint>
#include <ctime>

namespace sarn::platform::clock {
namespace {

std::atomic<bool> gFixed{false};
std::atomic<std::int64_t> gFixedMilliseconds{0};

CalendarTime FromBrokenDown(const std::tm& parts, int millisecond) {
  CalendarTime out;
  out.year = parts.tm_year + 1900;
  out.month = parts.tm_mon + 1;
  out.day = parts.tm_mday;
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  out.second = parts.tm_sec;
  out.millisecond = millisecond;
  out.weekday = parts.tm_wday;
  out.yearDay = parts.tm_yday;
  return out;
}

std::int64_t MillisecondsSinceEpoch(TimePoint time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Splits a time into whole seconds and a millisecond that is never negative (times before 1970 included).
void Split(TimePoint time, std::time_t& seconds, int& millisecond) {
  const std::int64_t ms = MillisecondsSinceEpoch(time);
  std::int64_t whole = ms / 1000;
  std::int64_t rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    whole -= 1;
  }
  seconds = static_cast<std::time_t>(whole);
  millisecond = static_cast<int>(rest);
}

}  // namespace

TimePoint Now() {
  if (gFixed.load(std::memory_order_acquire)) {
    return TimePoint(std::chrono::milliseconds(gFixedMilliseconds.load(std::memory_order_relaxed)));
  }
  return std::chrono::system_clock::now();
}

CalendarTime ToLocal(TimePoint time) {
  std::time_t seconds = 0;
  int millisecond = 0;
  Split(time, seconds, millisecond);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return FromBrokenDown(parts, millisecond);
}

CalendarTime ToUtc(TimePoint time) {
  std::time_t seconds = 0;
  int millisecond = 0;
  Split(time, seconds, millisecond);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return FromBrokenDown(parts, millisecond);
}

void FixForTesting(std::optional<TimePoint> time) {
  if (time) {
    gFixedMilliseconds.store(MillisecondsSinceEpoch(*time), std::memory_order_relaxed);
    gFixed.store(true, std::memory_order_release);
  } else {
    gFixed.store(false, std::memory_order_release);
  }
}

}  // namespace sarn::platform::clock
