#include <gtest/gtest.h>

#include <thread>

#include "FakeSession.h"
#include "platform/testing/Signal.h"
#include "window/CaptureWindow.h"

namespace pw = sarn::platform::window;
using namespace sarn::core::window;
using namespace sarn::core::window::fakes;
using std::chrono::milliseconds;

namespace {

using sarn::platform::testing::Signal;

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
