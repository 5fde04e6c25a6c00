#include "WorkerThreads.h"

#include <exception>
#include <system_error>

#include "logging/Logger.h"

namespace sarn::service {

bool WorkerThreads::Spawn(std::function<void()> body) {
  ReapFinished();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(mutex_);
  try {
    std::thread thread([body = std::move(body), done] {
      try {
        body();
      } catch (const std::exception& error) {
        logging::Logger::Error(std::string("$WinService$ Exception Occurred in a worker: ") + error.what());
      }
      *done = true;
    });
    workers_.push_back({std::move(thread), done});
  } catch (const std::system_error& error) {
    logging::Logger::Error(std::string("$WinService$ Unable to create the thread: ") + error.what());
    return false;
  }
  return true;
}

void WorkerThreads::ReapFinished() {
  std::list<Worker> finished;
  {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      auto next = std::next(it);
      if (*it->done) finished.splice(finished.end(), workers_, it);
      it = next;
    }
  }
  for (auto& worker : finished) worker.thread.join();
}

void WorkerThreads::JoinAll() {
  std::list<Worker> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(workers_);
  }
  for (auto& worker : all) worker.thread.join();
}

}  // namespace sarn::service
