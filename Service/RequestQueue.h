// The queue of commands that run one at a time: connections whose command block has been read, in the order
// their blocks arrived, served by one runner thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/pipe.h"
#include "protocol/PipeWords.h"

namespace sarn::service {

struct QueuedRequest {
  protocol::Command command = protocol::Command::Invalid;
  std::shared_ptr<platform::pipe::Connection> connection;
};

class RequestQueue {
 public:
  using Runner = std::function<void(QueuedRequest&)>;

  explicit RequestQueue(Runner run) : run_(std::move(run)) {}
  ~RequestQueue();

  void Start();
  void Push(QueuedRequest request);

  // Lets the runner finish its current request and serve no more; the waiting ones are dropped (closed).
  void RequestStop();
  // After RequestStop: waits up to `bound` for the runner to end, joining it when it has; true once joined.
  bool JoinFor(std::chrono::milliseconds bound);

 private:
  void RunLoop();

  Runner run_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QueuedRequest> waiting_;
  bool stopping_ = false;
  bool runnerEnded_ = false;
  std::thread runner_;
};

}  // namespace sarn::service
