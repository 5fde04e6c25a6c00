#include "PluginClock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace sarn::csd200 {
namespace {

class MonotonicClock final : public PluginClock {
 public:
  std::int64_t NowMilliseconds() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void SleepMilliseconds(std::int64_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

MonotonicClock gMonotonic;
std::atomic<PluginClock*> gClock{nullptr};

}  // namespace

PluginClock& Clock() {
  PluginClock* clock = gClock.load(std::memory_order_acquire);
  return clock != nullptr ? *clock : gMonotonic;
}

void SetClockForTesting(PluginClock* clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace sarn::csd200
