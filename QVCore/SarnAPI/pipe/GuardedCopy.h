// A module-wide record that readers take whole and writers replace whole, under its own lock.
#pragma once

#include <memory>
#include <mutex>

namespace sarn::core::pipe {

template <typename Record>
class GuardedCopy {
 public:
  GuardedCopy() : record_(std::make_unique<Record>()) {}

  void Read(Record& out) const {
    std::lock_guard lock(mutex_);
    out = *record_;
  }
  template <typename Change>
  void Update(Change change) {
    std::lock_guard lock(mutex_);
    change(*record_);
  }

 private:
  mutable std::mutex mutex_;
  std::unique_ptr<Record> record_;
};

}  // namespace sarn::core::pipe
