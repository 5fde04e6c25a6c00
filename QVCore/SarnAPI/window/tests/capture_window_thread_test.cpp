#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "FakeSession.h"
#include "window/CaptureWindow.h"

namespace pw = sarn::platform::window;
using namespace sarn::core::window;
using namespace sarn::core::window::fakes;
using std::chrono::milliseconds;

namespace {

class Signal {
 public:
  void Raise() {
    std::lock_guard guard(lock_);
    raised_ = true;
    changed_.notify_all();
  }
  bool WaitFor(milliseconds bound) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, bound, [&] { return raised_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool raised_ = false;
};

constexpr milliseconds kBound{10000};

// The window runs on this thread with fake time frozen early; another thread asks for its end.
TEST(CaptureWindowThreads, RequestEndFromAnotherThreadEndsAnIdleWindowWithoutAPrompt) {
  FakeSession session;
  auto backend = std::make_unique<pw::ScriptedBackend>();
  backend->SetHorizon(milliseconds{1000});
  auto* scripted = backend.get();
  CaptureWindow window(session, std::move(backend), SeedPictures("ZRN-Images-Cog"));
  Signal shown;
  std::thread stopper([&] {
    ASSERT_TRUE(shown.WaitFor(kBound));
    window.Redraw(-1);
    window.Redraw(0);
    window.RequestEnd();
  });
  EXPECT_EQ(window.RunModal([&] { shown.Raise(); }), 0);
  stopper.join();
  EXPECT_TRUE(scripted->Boxes().empty());
  EXPECT_TRUE(session.calls.empty());
  // Once the window is gone, a late request does nothing.
  window.Redraw(-1);
  window.RequestEnd();
}

TEST(CaptureWindowThreads, RequestEndFromAnotherThreadClosesTheOpenPromptAndDropsItsAnswer) {
  FakeSession session;
  session.cycleEnded = true;
  session.notices = {Notice::ExtractionFailed};
  Signal prompting;
  session.onBoxShown = [&] { prompting.Raise(); };
  auto backend = std::make_unique<pw::ScriptedBackend>();
  backend->AnswerBoxes({{pw::BoxAnswer::Cancel, milliseconds{10000}}});
  backend->SetHorizon(milliseconds{3000});  // the prompt would stay open until 10.5 s
  CaptureWindow window(session, std::move(backend), SeedPictures("ZRN-Images-Cog"));
  std::thread stopper([&] {
    ASSERT_TRUE(prompting.WaitFor(kBound));
    window.RequestEnd();
  });
  EXPECT_EQ(window.RunModal(), 0);
  stopper.join();
  EXPECT_TRUE(session.calls.empty());  // neither the Cancel's stop nor an ending
}

}  // namespace
