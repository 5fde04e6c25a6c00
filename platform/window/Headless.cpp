#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Internal.h"

namespace sarn::platform::window {
namespace internal {

bool WaitReadable(int descriptor, std::optional<std::chrono::milliseconds> timeout) {
  pollfd watched{descriptor, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&watched, 1, timeout ? static_cast<int>(std::min<long long>(timeout->count(), 1 << 30)) : -1);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

std::chrono::milliseconds Until(Instant now, Instant deadline) {
  if (deadline <= now) return std::chrono::milliseconds{0};
  return std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
}

}  // namespace internal

namespace {

constexpr Size kHeadlessScreen{1024, 768};

// A window kept in memory; it leaves its backend's list when destroyed.
class MemorySurface : public Surface {
 public:
  MemorySurface(const SurfaceSpec& spec, std::shared_ptr<std::vector<Surface*>> list)
      : Surface(spec), list_(std::move(list)) {
    if (list_) list_->push_back(this);
  }
  ~MemorySurface() override {
    if (list_) std::erase(*list_, static_cast<Surface*>(this));
  }
  void Present() override { Pixels().TakeDamage(); }

 private:
  std::shared_ptr<std::vector<Surface*>> list_;
};

class HeadlessBackend : public Backend {
 public:
  Size ScreenSize() const override { return kHeadlessScreen; }
  Instant Now() override { return std::chrono::steady_clock::now(); }
  std::unique_ptr<Surface> CreateSurface(const SurfaceSpec& spec) override {
    return std::make_unique<MemorySurface>(spec, nullptr);
  }
  void Wait(std::optional<Instant> deadline, int wakeDescriptor) override {
    std::optional<Milliseconds> timeout;
    if (deadline) timeout = internal::Until(Now(), *deadline);
    internal::WaitReadable(wakeDescriptor, timeout);
  }
  std::optional<UnshownBoxAnswer> AnswerUnshown(const BoxRequest& request) override {
    return UnshownBoxAnswer{internal::AnswerWithoutDisplay(request)};
  }
};

// How long a scripted loop may wait in real time for a post once its fake time stands still.
constexpr Milliseconds kStalledScriptLimit{20000};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

ScriptedBackend::ScriptedBackend(Size screen)
    : screen_(screen), surfaces_(std::make_shared<std::vector<Surface*>>()) {}

ScriptedBackend::~ScriptedBackend() = default;

void ScriptedBackend::AddStep(Milliseconds when, std::function<void()> run) {
  const auto later = std::upper_bound(steps_.begin(), steps_.end(), when,
                                      [](Milliseconds w, const Step& step) { return w < step.when; });
  steps_.insert(later, Step{when, std::move(run)});
}

void ScriptedBackend::PressAt(Milliseconds when, Point where) {
  AddStep(when, [this, where] {
    if (!surfaces_->empty()) surfaces_->front()->DeliverPress(where);
  });
}

void ScriptedBackend::CloseRequestAt(Milliseconds when) {
  AddStep(when, [this] {
    if (!surfaces_->empty()) surfaces_->front()->DeliverCloseRequest();
  });
}

void ScriptedBackend::LoseConnectionAt(Milliseconds when) {
  AddStep(when, [this] {
    const auto surfaces = *surfaces_;
    for (auto* surface : surfaces) {
      if (std::find(surfaces_->begin(), surfaces_->end(), surface) != surfaces_->end()) {
        surface->DeliverConnectionLost();
      }
    }
  });
}

void ScriptedBackend::At(Milliseconds when, std::function<void()> action) { AddStep(when, std::move(action)); }

void ScriptedBackend::AnswerBoxes(std::deque<UnshownBoxAnswer> answers) { answers_ = std::move(answers); }

std::vector<Surface*> ScriptedBackend::Surfaces() const { return *surfaces_; }

std::unique_ptr<Surface> ScriptedBackend::CreateSurface(const SurfaceSpec& spec) {
  return std::make_unique<MemorySurface>(spec, surfaces_);
}

std::optional<UnshownBoxAnswer> ScriptedBackend::AnswerUnshown(const BoxRequest& request) {
  UnshownBoxAnswer answer{DefaultAnswer(request.buttons)};
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  boxes_.push_back({request, answer.answer, elapsed_});
  return answer;
}

void ScriptedBackend::RunDueSteps() {
  // A step may run a nested loop that takes later steps itself, so each is taken off before it runs.
  while (!steps_.empty() && steps_.front().when <= elapsed_) {
    auto run = std::move(steps_.front().run);
    steps_.erase(steps_.begin());
    run();
  }
}

void ScriptedBackend::Wait(std::optional<Instant> deadline, int wakeDescriptor) {
  if (internal::WaitReadable(wakeDescriptor, Milliseconds{0})) return;
  std::optional<Milliseconds> next;
  if (!steps_.empty()) next = steps_.front().when;
  if (deadline) {
    const Milliseconds due = elapsed_ + internal::Until(Now(), *deadline);
    if (!next || due < *next) next = due;
  }
  if (next && *next <= horizon_) {
    elapsed_ = std::max(elapsed_, *next);
    RunDueSteps();
    return;
  }
  // Fake time stands still: only a post can move the loop on.
  if (!internal::WaitReadable(wakeDescriptor, kStalledScriptLimit)) {
    std::fprintf(stderr, "scripted window loop: nothing to do at %lld ms of fake time and no post for 20 s\n",
                 static_cast<long long>(elapsed_.count()));
    std::abort();
  }
}

}  // namespace sarn::platform::window
