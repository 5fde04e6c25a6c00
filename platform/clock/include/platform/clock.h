// The kit's one source of the current time, to the millisecond, as local time and as UTC. Tests fix it.
#pragma once

#include <chrono>
#include <optional>

namespace sarn::platform::clock {

using TimePoint = std::chrono::system_clock::time_point;

struct CalendarTime {
  int year = 0;         // e.g. 2026
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..60
  int millisecond = 0;  // 0..999
  int weekday = 0;      // 0 Sunday .. 6 Saturday
  int yearDay = 0;      // 0..365
};

// The current time: the system clock, or the time fixed by a test.
TimePoint Now();

CalendarTime ToLocal(TimePoint time);
CalendarTime ToUtc(TimePoint time);
inline CalendarTime LocalNow() { return ToLocal(Now()); }
inline CalendarTime UtcNow() { return ToUtc(Now()); }

// Fixes the time Now() returns (nullopt restores the system clock). For tests only.
void FixForTesting(std::optional<TimePoint> time);

// Fixes the clock for the life of the object.
class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(TimePoint time) { FixForTesting(time); }
  ~ScopedFixedClock() { FixForTesting(std::nullopt); }
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
};

}  // namespace sarn::platform::clock
