#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>

#include "platform/window.h"

namespace sarn::platform::window {

struct ModalLoop::Timer {
  TimerId id;
  Milliseconds period;
  Instant due;
  std::function<void()> tick;
};

struct ModalLoop::PostQueue {
  std::mutex lock;
  std::deque<std::function<void()>> tasks;
  bool signalled = false;
};

ModalLoop::ModalLoop(Backend& backend)
    : backend_(backend), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), posted_(std::make_unique<PostQueue>()) {}

ModalLoop::~ModalLoop() {
  if (wake_ >= 0) ::close(wake_);
}

TimerId ModalLoop::StartTimer(Milliseconds period, std::function<void()> tick) {
  const TimerId id = nextTimer_++;
  timers_.push_back(std::make_unique<Timer>(Timer{id, period, backend_.Now() + period, std::move(tick)}));
  return id;
}

void ModalLoop::StopTimer(TimerId id) {
  std::erase_if(timers_, [id](const auto& timer) { return timer->id == id; });
}

void ModalLoop::Post(std::function<void()> task) {
  std::lock_guard guard(posted_->lock);
  posted_->tasks.push_back(std::move(task));
  if (posted_->signalled) return;
  posted_->signalled = true;
  const std::uint64_t one = 1;
  ssize_t written;
  do {
    written = ::write(wake_, &one, sizeof one);
  } while (written < 0 && errno == EINTR);
}

int ModalLoop::Run() {
  runs_.emplace_back();
  const std::size_t level = runs_.size() - 1;
  while (!runs_[level]) Turn();
  const int code = *runs_[level];
  runs_.pop_back();
  return code;
}

void ModalLoop::Quit(int code) {
  if (!runs_.empty() && !runs_.back()) runs_.back() = code;
}

bool ModalLoop::Quitting() const {
  return std::any_of(runs_.begin(), runs_.end(), [](const auto& run) { return run.has_value(); });
}

void ModalLoop::RunUntil(const std::function<bool()>& done) {
  while (!done() && !Quitting()) Turn();
}

void ModalLoop::Turn() {
  backend_.Wait(NextDeadline(), wake_);
  RunPosted();
  RunDueTimers();
}

std::optional<Instant> ModalLoop::NextDeadline() const {
  std::optional<Instant> next;
  for (const auto& timer : timers_) {
    if (!next || timer->due < *next) next = timer->due;
  }
  return next;
}

void ModalLoop::RunPosted() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard guard(posted_->lock);
    if (!posted_->signalled) return;
    std::uint64_t count;
    while (::read(wake_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    posted_->signalled = false;
    tasks.swap(posted_->tasks);
  }
  for (auto& task : tasks) task();
}

void ModalLoop::RunDueTimers() {
  const Instant now = backend_.Now();
  // Due timers in the order they came due; each fires once and is due again a period after now. A tick may stop or
  // start timers, or run a nested loop that fires them, so each is looked up again before it fires.
  std::vector<std::pair<Instant, TimerId>> due;
  for (const auto& timer : timers_) {
    if (timer->due <= now) due.emplace_back(timer->due, timer->id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    const auto found = std::find_if(timers_.begin(), timers_.end(), [id](const auto& t) { return t->id == id; });
    if (found == timers_.end() || (*found)->due > now) continue;
    Timer& timer = **found;
    timer.due = now + timer.period;
    auto tick = timer.tick;  // the timer may be stopped by its own tick
    tick();
  }
}

void Surface::DeliverPress(Point at) {
  if (enabled_ && events_.press) events_.press(at);
}

void Surface::DeliverCloseRequest() {
  if (enabled_ && events_.closeRequest) events_.closeRequest();
}

void Surface::DeliverKey(Key key) {
  if (enabled_ && events_.key) events_.key(key);
}

void Surface::DeliverConnectionLost() {
  if (events_.connectionLost) events_.connectionLost();
}

}  // namespace sarn::platform::window
