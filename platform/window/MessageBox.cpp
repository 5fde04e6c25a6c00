#include <mutex>
#include <string>

#include "Internal.h"

namespace sarn::platform::window {
namespace {

// The sink and the recorder stack are process-wide for the deliverable that links this library.
std::mutex& BoxLock() {
  static std::mutex lock;
  return lock;
}

BoxLogSink& Sink() {
  static BoxLogSink sink;
  return sink;
}

BoxLogSink& DebugSink() {
  static BoxLogSink sink;
  return sink;
}

BoxLogSink CopyOf(const BoxLogSink& sink) {
  std::lock_guard guard(BoxLock());
  return sink;
}

ScopedBoxRecorder*& CurrentRecorder() {
  static ScopedBoxRecorder* recorder = nullptr;
  return recorder;
}

BoxAnswer ShowHeadless(const BoxRequest& request) {
  const BoxAnswer answer = DefaultAnswer(request.buttons);
  const BoxLogSink sink = CopyOf(Sink());
  if (sink) {
    std::string line = "Message box \"";
    line.append(request.caption).append("\" (").append(IconName(request.icon)).append("): \"");
    line.append(request.text).append("\" answered ").append(AnswerName(answer));
    sink(line);
  }
  return answer;
}

}  // namespace

BoxAnswer DefaultAnswer(BoxButtons buttons) { return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok; }

std::string_view AnswerName(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Ok: return "OK";
    case BoxAnswer::Cancel: return "Cancel";
    case BoxAnswer::Yes: return "Yes";
    case BoxAnswer::No: return "No";
  }
  return "?";
}

std::string_view IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None: return "no icon";
    case BoxIcon::Information: return "information";
    case BoxIcon::Warning: return "warning";
    case BoxIcon::Error: return "error";
    case BoxIcon::Question: return "question";
  }
  return "?";
}

void SetBoxLogSink(BoxLogSink sink) {
  std::lock_guard guard(BoxLock());
  Sink() = std::move(sink);
}

void SetDebugLogSink(BoxLogSink sink) {
  std::lock_guard guard(BoxLock());
  DebugSink() = std::move(sink);
}

void LogDebug(std::string_view line) {
  if (const BoxLogSink sink = CopyOf(DebugSink())) sink(line);
}

namespace internal {

BoxAnswer AnswerWithoutDisplay(const BoxRequest& request) {
  ScopedBoxRecorder* recorder;
  {
    std::lock_guard guard(BoxLock());
    recorder = CurrentRecorder();
  }
  if (recorder) return recorder->Record(request);
  return ShowHeadless(request);
}

}  // namespace internal

BoxAnswer ShowMessageBox(const BoxRequest& request) {
  bool recording;
  {
    std::lock_guard guard(BoxLock());
    recording = CurrentRecorder() != nullptr;
  }
  if (!recording && internal::DisplayNamed()) {
    // A box without an owner has a connection of its own for its life.
    if (auto backend = MakeXlibBackend()) {
      ModalLoop loop(*backend);
      return RunMessageBox(loop, nullptr, request).value_or(DefaultAnswer(request.buttons));
    }
  }
  return internal::AnswerWithoutDisplay(request);
}

struct ScopedBoxRecorder::State {
  mutable std::mutex lock;
  std::deque<BoxAnswer> answers;
  std::vector<Shown> boxes;
};

ScopedBoxRecorder::ScopedBoxRecorder(std::deque<BoxAnswer> answers) : state_(new State{}) {
  state_->answers = std::move(answers);
  std::lock_guard guard(BoxLock());
  previous_ = CurrentRecorder();
  CurrentRecorder() = this;
}

ScopedBoxRecorder::~ScopedBoxRecorder() {
  {
    std::lock_guard guard(BoxLock());
    CurrentRecorder() = previous_;
  }
  delete state_;
}

std::vector<ScopedBoxRecorder::Shown> ScopedBoxRecorder::Boxes() const {
  std::lock_guard guard(state_->lock);
  return state_->boxes;
}

BoxAnswer ScopedBoxRecorder::Record(const BoxRequest& request) {
  std::lock_guard guard(state_->lock);
  BoxAnswer answer = DefaultAnswer(request.buttons);
  if (!state_->answers.empty()) {
    answer = state_->answers.front();
    state_->answers.pop_front();
  }
  state_->boxes.push_back({request, answer});
  return answer;
}

}  // namespace sarn::platform::window
