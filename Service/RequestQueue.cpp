#include "RequestQueue.h"

namespace sarn::service {

RequestQueue::~RequestQueue() {
  RequestStop();
  while (!JoinFor(std::chrono::seconds(1))) {
  }
}

void RequestQueue::Start() { runner_ = std::thread([this] { RunLoop(); }); }

void RequestQueue::Push(QueuedRequest request) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;  // the request's connection closes here
    waiting_.push_back(std::move(request));
  }
  changed_.notify_all();
}

void RequestQueue::RequestStop() {
  std::deque<QueuedRequest> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(waiting_);
  }
  changed_.notify_all();
}

bool RequestQueue::JoinFor(std::chrono::milliseconds bound) {
  if (!runner_.joinable()) return true;
  {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, bound, [this] { return runnerEnded_; })) return false;
  }
  runner_.join();
  return true;
}

void RequestQueue::RunLoop() {
  for (;;) {
    QueuedRequest request;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) break;
      request = std::move(waiting_.front());
      waiting_.pop_front();
    }
    run_(request);
  }
  {
    std::lock_guard lock(mutex_);
    runnerEnded_ = true;
  }
  changed_.notify_all();
}

}  // namespace sarn::service
