#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ScopedEnvironment.h"
#include "platform/window.h"

namespace window = sarn::platform::window;
using window::BoxAnswer;
using window::BoxButtons;
using window::BoxIcon;
using window::ModalLoop;
using window::ScriptedBackend;
using std::chrono::milliseconds;

namespace {

milliseconds Since(ScriptedBackend& backend) { return backend.Elapsed(); }

TEST(ModalLoop, TimerTicksEveryPeriodOnTheFakeClock) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  std::vector<milliseconds> ticks;
  loop.StartTimer(milliseconds{83}, [&] { ticks.push_back(Since(backend)); });
  backend.At(milliseconds{300}, [&] { loop.Quit(5); });
  EXPECT_EQ(loop.Run(), 5);
  EXPECT_EQ(ticks, (std::vector<milliseconds>{milliseconds{83}, milliseconds{166}, milliseconds{249}}));
  EXPECT_EQ(backend.Elapsed(), milliseconds{300});
}

TEST(ModalLoop, TimersOfDifferentPeriodsInterleaveInTimeOrder) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  std::string order;
  loop.StartTimer(milliseconds{500}, [&] { order += 'R'; });
  loop.StartTimer(milliseconds{200}, [&] { order += 'f'; });
  backend.At(milliseconds{1000}, [&] { loop.Quit(0); });
  loop.Run();
  // 200 400 500 600 800 1000(R first: started first, due together).
  EXPECT_EQ(order, "ffRffRf");
}

TEST(ModalLoop, StallBringsOneLateTickNotABurst) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  std::vector<milliseconds> ticks;
  loop.StartTimer(milliseconds{100}, [&] {
    ticks.push_back(Since(backend));
    if (ticks.size() == 3) backend.Stall(milliseconds{1000});
    if (ticks.size() == 5) loop.Quit(0);
  });
  loop.Run();
  EXPECT_EQ(ticks, (std::vector<milliseconds>{milliseconds{100}, milliseconds{200}, milliseconds{300},
                                               milliseconds{1300}, milliseconds{1400}}));
}

TEST(ModalLoop, TimerStoppedByItsOwnTickFiresNoMore) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  int ticks = 0;
  window::TimerId id = 0;
  id = loop.StartTimer(milliseconds{10}, [&] {
    ++ticks;
    loop.StopTimer(id);
  });
  backend.At(milliseconds{100}, [&] { loop.Quit(0); });
  loop.Run();
  EXPECT_EQ(ticks, 1);
}

TEST(ModalLoop, QuitEndsTheInnermostRunAndRunUntilLeavesWhenItsRunEnds) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  std::vector<int> codes;
  bool nestedLeft = false;
  backend.At(milliseconds{10}, [&] {
    codes.push_back(loop.Run());  // ended by the step at 20
    loop.RunUntil([] { return false; });  // ended by the outer Quit at 30
    nestedLeft = true;
  });
  backend.At(milliseconds{20}, [&] { loop.Quit(1); });
  backend.At(milliseconds{30}, [&] { loop.Quit(2); });
  codes.push_back(loop.Run());
  EXPECT_EQ(codes, (std::vector<int>{1, 2}));
  EXPECT_TRUE(nestedLeft);
}

// ---- scripted input and boxes ----

TEST(ScriptedBackend, PressesAndCloseRequestsReachTheFirstOpenSurface) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  auto surface = backend.CreateSurface({"w", {600, 300}, {212, 234}});
  std::vector<window::Point> presses;
  int closes = 0;
  window::SurfaceEvents events;
  events.press = [&](window::Point at) { presses.push_back(at); };
  events.closeRequest = [&] {
    ++closes;
    loop.Quit(0);
  };
  surface->SetEvents(events);
  backend.PressAt(milliseconds{100}, {260, 270});
  backend.CloseRequestAt(milliseconds{200});
  loop.Run();
  EXPECT_EQ(presses, (std::vector<window::Point>{{260, 270}}));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(backend.Surfaces().size(), 1u);
  surface.reset();
  EXPECT_TRUE(backend.Surfaces().empty());
}

TEST(ScriptedBackend, BoxKeepsTimersRunningAndItsOwnerDeaf) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  auto owner = backend.CreateSurface({"w", {600, 300}, {0, 0}});
  std::vector<milliseconds> presses;
  window::SurfaceEvents events;
  events.press = [&](window::Point) { presses.push_back(Since(backend)); };
  owner->SetEvents(events);
  int frames = 0;
  loop.StartTimer(milliseconds{100}, [&] { ++frames; });
  backend.AnswerBoxes({{BoxAnswer::No, milliseconds{2000}}});
  backend.PressAt(milliseconds{1000}, {1, 1});  // while the box is open: dropped
  backend.PressAt(milliseconds{3000}, {1, 1});
  std::optional<BoxAnswer> answer;
  backend.At(milliseconds{500}, [&] {
    answer = window::RunMessageBox(loop, owner.get(), {"Caption", "Sure?", BoxButtons::YesNo, BoxIcon::Information});
    EXPECT_EQ(Since(backend), milliseconds{2500});
    EXPECT_EQ(frames, 25);
  });
  backend.At(milliseconds{3500}, [&] { loop.Quit(0); });
  loop.Run();
  EXPECT_EQ(answer, BoxAnswer::No);
  EXPECT_EQ(presses, (std::vector<milliseconds>{milliseconds{3000}}));
  ASSERT_EQ(backend.Boxes().size(), 1u);
  EXPECT_EQ(backend.Boxes()[0].request.text, "Sure?");
  EXPECT_EQ(backend.Boxes()[0].at, milliseconds{500});
}

TEST(ScriptedBackend, BoxesBeyondTheScriptTakeTheirDefaultAtOnce) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  EXPECT_EQ(window::RunMessageBox(loop, nullptr, {"c", "t", BoxButtons::YesNo, BoxIcon::None}), BoxAnswer::Yes);
  EXPECT_EQ(window::RunMessageBox(loop, nullptr, {"c", "t", BoxButtons::OkCancel, BoxIcon::None}), BoxAnswer::Ok);
  EXPECT_EQ(backend.Elapsed(), milliseconds{0});
}

TEST(ScriptedBackend, QuitWhileABoxIsOpenEndsTheBoxWithoutAnswer) {
  ScriptedBackend backend;
  ModalLoop loop(backend);
  backend.AnswerBoxes({{BoxAnswer::Ok, milliseconds{5000}}});
  std::optional<BoxAnswer> answer = BoxAnswer::Cancel;
  backend.At(milliseconds{0}, [&] { answer = window::RunMessageBox(loop, nullptr, {"c", "t"}); });
  backend.At(milliseconds{1000}, [&] { loop.Quit(3); });
  EXPECT_EQ(loop.Run(), 3);
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_EQ(backend.Elapsed(), milliseconds{1000});
}

TEST(HeadlessBackend, WindowBoxesGoToTheRecorderOrTheLog) {
  auto backend = window::MakeHeadlessBackend();
  EXPECT_EQ(backend->ScreenSize(), (window::Size{1024, 768}));
  ModalLoop loop(*backend);
  {
    window::ScopedBoxRecorder recorder({BoxAnswer::Cancel});
    EXPECT_EQ(window::RunMessageBox(loop, nullptr, {"c", "notice", BoxButtons::OkCancel, BoxIcon::Warning}),
              BoxAnswer::Cancel);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
  }
  std::vector<std::string> lines;
  window::SetBoxLogSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(window::RunMessageBox(loop, nullptr, {"c", "exit?", BoxButtons::YesNo, BoxIcon::Information}),
            BoxAnswer::Yes);
  window::SetBoxLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("exit?"), std::string::npos);
}

// ---- which backend ----

TEST(DisplayChoice, UnsetHeadlessSetButUnusableRefusesWindowsAndBoxesActHeadless) {
  {
    sarn::platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    EXPECT_EQ(window::ChooseDisplay(), window::DisplayChoice::Headless);
    EXPECT_NE(window::MakeWindowBackend(), nullptr);
  }
  {
    sarn::platform::testing::ScopedEnvironment empty("DISPLAY", "");
    EXPECT_EQ(window::ChooseDisplay(), window::DisplayChoice::Headless);
  }
  sarn::platform::testing::ScopedEnvironment unusable("DISPLAY", "/nonexistent/sarn-display:0");
  EXPECT_EQ(window::ChooseDisplay(), window::DisplayChoice::Unusable);
  EXPECT_EQ(window::MakeWindowBackend(), nullptr);
  std::vector<std::string> lines;
  window::SetBoxLogSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(window::ShowMessageBox({"SARN_API", "failed", BoxButtons::OkCancel, BoxIcon::Error}), BoxAnswer::Ok);
  window::SetBoxLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("answered OK"), std::string::npos);
}

// ---- box layout ----

TEST(BoxLayout, TextIsSplitAtLineFeedsAndWrappedAtSpaces) {
  const auto layout = window::LayoutMessageBox(
      {"Caption",
       "Unable to extract the fingerprint image. \n\n Click OK to capture fingerprint again. \n\n Click Cancel to "
       "exit. " + std::string(50, 'w') + " " + std::string(100, 'x'),
       BoxButtons::OkCancel, BoxIcon::Warning},
      {1024, 768});
  std::vector<std::string> texts;
  for (const auto& line : layout.lines) texts.push_back(line.text);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], "Unable to extract the fingerprint image. ");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], " Click OK to capture fingerprint again. ");
  EXPECT_EQ(texts[4], " Click Cancel to exit.");
  EXPECT_EQ(texts[5], std::string(50, 'w'));
  EXPECT_EQ(texts[6], std::string(64, 'x'));  // a word longer than a line is cut
  EXPECT_EQ(texts[7], std::string(36, 'x'));
  for (const auto& line : layout.lines) {
    EXPECT_LE(line.at.x + window::TextWidth(line.text), layout.size.width);
    EXPECT_FALSE(layout.icon.IsEmpty());
    EXPECT_GE(line.at.x, layout.icon.x + layout.icon.width);
  }
}

TEST(BoxLayout, BoxStaysWithinNinetyPercentOfTheScreenAndClipsItsText) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  const window::Size screen{320, 240};
  const auto layout = window::LayoutMessageBox({"c", text, BoxButtons::YesNo, BoxIcon::None}, screen);
  EXPECT_LE(layout.size.width, 288);
  EXPECT_LE(layout.size.height, 216);
  EXPECT_LT(layout.lines.size(), 200u);
  ASSERT_EQ(layout.buttons.size(), 2u);
  for (const auto& line : layout.lines) EXPECT_LT(line.at.y + window::kCellHeight, layout.buttons[0].area.y);
  for (const auto& button : layout.buttons) {
    EXPECT_TRUE((window::Rect{0, 0, layout.size.width, layout.size.height}.Intersect(button.area) == button.area));
  }
}

TEST(BoxLayout, ButtonsAndKeysByKindOfBox) {
  const struct {
    BoxButtons buttons;
    std::vector<std::string> labels;
    std::optional<BoxAnswer> onReturn, onEscape;
  } cases[] = {
      {BoxButtons::Ok, {"OK"}, BoxAnswer::Ok, BoxAnswer::Ok},
      {BoxButtons::OkCancel, {"OK", "Cancel"}, BoxAnswer::Ok, BoxAnswer::Cancel},
      {BoxButtons::YesNo, {"Yes", "No"}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto layout = window::LayoutMessageBox({"c", "t", c.buttons, BoxIcon::None}, {1024, 768});
    std::vector<std::string> labels;
    for (const auto& b : layout.buttons) labels.push_back(b.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(window::AnswerForKey(c.buttons, window::Key::Return), c.onReturn);
    EXPECT_EQ(window::AnswerForKey(c.buttons, window::Key::Escape), c.onEscape);
    EXPECT_EQ(window::AnswerForKey(c.buttons, window::Key::Other), std::nullopt);
  }
}

TEST(BoxLayout, PaintedBoxShowsItsButtonsAndText) {
  const window::BoxRequest request{"c", "Hello", BoxButtons::OkCancel, BoxIcon::Information};
  const auto layout = window::LayoutMessageBox(request, {1024, 768});
  window::Canvas canvas(layout.size.width, layout.size.height);
  window::PaintMessageBox(canvas, layout, request.icon);
  const auto& line = layout.lines.at(0);
  int ink = 0;
  for (int y = line.at.y; y < line.at.y + window::kCellHeight; ++y) {
    for (int x = line.at.x; x < line.at.x + window::TextWidth("Hello"); ++x) ink += canvas.At(x, y) == window::kBlack;
  }
  EXPECT_GT(ink, 20);
  const auto& ok = layout.buttons.at(0).area;
  EXPECT_EQ(canvas.At(ok.x + ok.width / 2, ok.y), window::kBlack);
  const auto& icon = layout.icon;
  EXPECT_NE(canvas.At(icon.x + icon.width / 2, icon.y + 3), canvas.At(1, 1));
}

}  // namespace
