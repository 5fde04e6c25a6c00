// Threads that each serve one connection at a time. A finished thread waits for the next connection rather than
// ending, so that a busy service does not start a thread per client; all are joined once at stop.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sarn::service {

class WorkerThreads {
 public:
  ~WorkerThreads() { JoinAll(); }

  // Runs `body` on an idle thread, or on a new one; false when no thread could take it.
  bool Spawn(std::function<void()> body);
  // Lets every taken body finish, then ends and joins every thread.
  void JoinAll();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace sarn::service
