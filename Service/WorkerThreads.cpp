#include "WorkerThreads.h"

#include <exception>
#include <system_error>

#include "logging/Logger.h"

namespace sarn::service {

bool WorkerThreads::Spawn(std::function<void()> body) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  work_.push_back(std::move(body));
  if (idle_ >= work_.size()) {
    lock.unlock();
    wake_.notify_one();
    return true;
  }
  try {
    threads_.emplace_back([this] { Loop(); });
  } catch (const std::system_error& error) {
    work_.pop_back();
    logging::Logger::Error(std::string("$WinService$ Unable to create the thread: ") + error.what());
    return false;
  }
  return true;
}

void WorkerThreads::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
    --idle_;
    if (work_.empty()) return;  // stopping, and nothing left to serve
    std::function<void()> body = std::move(work_.front());
    work_.pop_front();
    lock.unlock();
    try {
      body();
    } catch (const std::exception& error) {
      logging::Logger::Error(std::string("$WinService$ Exception Occurred in a worker: ") + error.what());
    }
    body = nullptr;  // releases what the body holds (its connection) before the thread waits again
    lock.lock();
  }
}

void WorkerThreads::JoinAll() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& thread : threads) thread.join();
}

}  // namespace sarn::service
