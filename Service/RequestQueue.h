// The queue of commands that run one at a time: connections whose command block has been read, served in the
// order their blocks arrived. There is no thread of its own: the connection thread that finds the queue idle
// serves its request and every request that arrives meanwhile, so an idle service starts a command at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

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

  // Appends `request`. When no request is being served, serves the queue on the calling thread until it is empty.
  void Push(QueuedRequest request);

  // Lets the request being served finish and serves no more; the waiting ones are dropped (closed).
  void RequestStop();
  // After RequestStop: waits up to `bound` until no request is being served; true once none is.
  bool JoinFor(std::chrono::milliseconds bound);

 private:
  Runner run_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<QueuedRequest> waiting_;
  bool serving_ = false;
  bool stopping_ = false;
};

}  // namespace sarn::service
