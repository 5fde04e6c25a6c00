// The plug-in's tick count and sleep: the monotonic clock, replaced in tests by one that runs faster.
#pragma once

#include <cstdint>

namespace sarn::csd200 {

class PluginClock {
 public:
  virtual ~PluginClock() = default;
  virtual std::int64_t NowMilliseconds() = 0;  // monotonic
  virtual void SleepMilliseconds(std::int64_t milliseconds) = 0;
};

PluginClock& Clock();

// Replaces the clock (nullptr restores the monotonic one). For tests only; the clock must outlive its use.
void SetClockForTesting(PluginClock* clock);

}  // namespace sarn::csd200
