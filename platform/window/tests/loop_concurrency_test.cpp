#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/testing/Signal.h"
#include "platform/window.h"

namespace window = sarn::platform::window;
using window::ModalLoop;
using window::ScriptedBackend;
using std::chrono::milliseconds;

namespace {

using sarn::platform::testing::Signal;

TEST(ModalLoopThreads, PostFromAnotherThreadWakesTheLoopWithoutATimerTick) {
  ScriptedBackend backend;
  backend.SetHorizon(milliseconds{0});  // fake time stands still: only the post can move the loop
  ModalLoop loop(backend);
  int ticks = 0;
  loop.StartTimer(milliseconds{83}, [&] { ++ticks; });
  std::thread poster([&] { loop.Post([&] { loop.Quit(9); }); });
  EXPECT_EQ(loop.Run(), 9);
  poster.join();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(backend.Elapsed(), milliseconds{0});
}

TEST(ModalLoopThreads, EveryPostRunsOnceInItsThreadsOrder) {
  ScriptedBackend backend;
  backend.SetHorizon(milliseconds{0});
  ModalLoop loop(backend);
  constexpr int kThreads = 4;
  constexpr int kPosts = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  int total = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        loop.Post([&, t, i] {
          seen[t].push_back(i);
          if (++total == kThreads * kPosts) loop.Quit(0);
        });
      }
    });
  }
  loop.Run();
  for (auto& poster : posters) poster.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST(ModalLoopThreads, PostWakesTheRealClockLoopLongBeforeItsTimer) {
  auto backend = window::MakeHeadlessBackend();
  ModalLoop loop(*backend);
  bool timedOut = false;
  loop.StartTimer(milliseconds{30000}, [&] {
    timedOut = true;
    loop.Quit(-1);
  });
  std::thread poster([&] { loop.Post([&] { loop.Quit(1); }); });
  EXPECT_EQ(loop.Run(), 1);
  poster.join();
  EXPECT_FALSE(timedOut);
}

TEST(ModalLoopThreads, DismissFromAnotherThreadClosesTheOpenBox) {
  ScriptedBackend backend;
  backend.SetHorizon(milliseconds{5000});  // the box would stay open 10 s
  backend.AnswerBoxes({{window::BoxAnswer::Yes, milliseconds{10000}}});
  ModalLoop loop(backend);
  Signal opening;
  std::optional<window::BoxAnswer> answer = window::BoxAnswer::No;
  backend.At(milliseconds{100}, [&] {
    opening.Raise();
    answer = window::RunMessageBox(loop, nullptr, {"Morvane Application", "Sure?", window::BoxButtons::YesNo});
    loop.Quit(0);
  });
  std::thread closer([&] {
    ASSERT_TRUE(opening.WaitFor(milliseconds{10000}));
    loop.Post([&] { loop.DismissBoxes(); });
  });
  loop.Run();
  closer.join();
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_EQ(backend.Elapsed(), milliseconds{100});
}

}  // namespace
