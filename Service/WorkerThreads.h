// Threads that each serve one connection: started on demand, reaped once finished, all joined at stop.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace sarn::service {

class WorkerThreads {
 public:
  ~WorkerThreads() { JoinAll(); }

  // Runs `body` on a new thread; false when the thread could not be started.
  bool Spawn(std::function<void()> body);
  // Joins every thread, waiting for those still running.
  void JoinAll();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void ReapFinished();

  std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace sarn::service
