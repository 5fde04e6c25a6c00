// Test helper: a flag one thread raises and another waits for, with a bound.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sarn::platform::testing {

class Signal {
 public:
  void Raise() {
    std::lock_guard guard(lock_);
    raised_ = true;
    changed_.notify_all();
  }
  // True when it was raised within `bound`.
  bool WaitFor(std::chrono::milliseconds bound) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, bound, [&] { return raised_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool raised_ = false;
};

}  // namespace sarn::platform::testing
