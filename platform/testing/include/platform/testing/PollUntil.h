// Test helper: polls a condition that another thread or process makes true, with a bound.
#pragma once

#include <chrono>
#include <thread>

namespace sarn::platform::testing {

// True as soon as `holds()` is, false when `bound` passes first; looks again every `step`.
template <typename Condition>
bool PollUntil(Condition holds, std::chrono::milliseconds bound,
               std::chrono::microseconds step = std::chrono::milliseconds(1)) {
  const auto giveUp = std::chrono::steady_clock::now() + bound;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace sarn::platform::testing
