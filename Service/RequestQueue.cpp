#include "RequestQueue.h"

namespace sarn::service {

RequestQueue::~RequestQueue() {
  RequestStop();
  while (!JoinFor(std::chrono::seconds(1))) {
  }
}

void RequestQueue::Push(QueuedRequest request) {
  std::unique_lock lock(mutex_);
  if (stopping_) return;  // the request's connection closes here
  waiting_.push_back(std::move(request));
  if (serving_) return;  // the serving thread takes it in its turn
  serving_ = true;
  while (!waiting_.empty() && !stopping_) {
    QueuedRequest next = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    run_(next);
    next = QueuedRequest{};
    lock.lock();
  }
  serving_ = false;
  lock.unlock();
  idle_.notify_all();
}

void RequestQueue::RequestStop() {
  std::deque<QueuedRequest> dropped;
  std::lock_guard lock(mutex_);
  stopping_ = true;
  dropped.swap(waiting_);
}

bool RequestQueue::JoinFor(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return !serving_; });
}

}  // namespace sarn::service
