#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/ScopedEnvironment.h"
#include "platform/window.h"
#include "FakeSession.h"
#include "WindowArt.h"
#include "window/CaptureWindow.h"

namespace pw = sarn::platform::window;
using namespace sarn::core::window;
using pw::BoxAnswer;
using std::chrono::milliseconds;

namespace {

using namespace sarn::core::window::fakes;

class CaptureWindowTest : public ::testing::Test {
 protected:
  // Builds the window; `script` adds the steps, run on the loop, before RunModal.
  int Run(bool threeCapture = false) {
    session.look.threeCapture = threeCapture;
    session.look.capturesExpected = threeCapture ? 3 : 1;
    auto owned = std::make_unique<pw::ScriptedBackend>();
    backend = owned.get();
    for (auto& step : steps) backend->At(step.first, step.second);
    for (auto& press : presses) backend->PressAt(press.first, press.second);
    for (auto when : closes) backend->CloseRequestAt(when);
    backend->AnswerBoxes(answers);
    backend->SetHorizon(horizon);
    if (scriptSteps) scriptSteps();
    window = std::make_unique<CaptureWindow>(session, std::move(owned), system);
    return window->RunModal();
  }

  pw::Canvas& Canvas() { return backend->Surfaces().at(0)->Pixels(); }
  // The canvas of the window at a step.
  void At(int ms, std::function<void()> step) { steps.emplace_back(milliseconds{ms}, std::move(step)); }

  FakeSession session;
  std::filesystem::path system = SeedPictures("ZRN-Images-Cog");
  std::vector<std::pair<milliseconds, std::function<void()>>> steps;
  std::vector<std::pair<milliseconds, pw::Point>> presses;
  std::vector<milliseconds> closes;
  std::deque<pw::UnshownBoxAnswer> answers;
  milliseconds horizon{20000};
  std::function<void()> scriptSteps;  // more of the backend's script, once it exists
  pw::ScriptedBackend* backend = nullptr;
  std::unique_ptr<CaptureWindow> window;
};

// ---- layout ----

TEST(CaptureWindowLayout, SizesAndChildrenByMode) {
  const auto single = LayoutWindow(false, {1024, 768});
  EXPECT_EQ(single.window, (pw::Rect{212, 234, 600, 300}));
  EXPECT_EQ(single.animation, (pw::Rect{400, 30, 150, 200}));
  EXPECT_EQ(single.exitButton, (pw::Rect{250, 260, 100, 20}));
  EXPECT_EQ(single.status, (pw::Rect{400, 240, 176, 16}));
  for (const auto& t : single.thumbnails) EXPECT_TRUE(t.IsEmpty());

  const auto three = LayoutWindow(true, {1024, 768});
  EXPECT_EQ(three.window, (pw::Rect{212, 134, 600, 500}));
  EXPECT_EQ(three.exitButton, (pw::Rect{250, 450, 100, 20}));
  EXPECT_EQ(three.status, (pw::Rect{197, 220, 176, 16}));
  EXPECT_EQ(three.thumbnails[0], (pw::Rect{40, 250, 120, 150}));
  EXPECT_EQ(three.thumbnails[1], (pw::Rect{230, 250, 120, 150}));
  EXPECT_EQ(three.thumbnails[2], (pw::Rect{420, 250, 120, 150}));
}

TEST(CaptureWindowLayout, KindsWithoutAFolderHaveNoPictures) {
  const KindPictures none("/sys", 2);
  EXPECT_TRUE(none.Background(true).empty());
  EXPECT_TRUE(none.Frame(3).empty());
  EXPECT_TRUE(none.Placeholder(1).empty());
  const KindPictures swipe("/sys", 1);
  EXPECT_EQ(swipe.Frame(7), std::filesystem::path("/sys/ZRN-Images-Ryx/Swipe/7.bmp"));
  EXPECT_EQ(swipe.Background(false), std::filesystem::path("/sys/ZRN-Images-Ryx/bg-s.bmp"));
  EXPECT_EQ(KindFolder(5), "ZRN-Images-eTOUCH");
  EXPECT_EQ(KindFolder(-1), std::nullopt);
}

// ---- painting ----

TEST_F(CaptureWindowTest, WindowIsCentredAndNamedAfterItsTitle) {
  session.look.title = "Title";
  At(10, [&] {
    const auto placed = backend->Surfaces().at(0)->Placement();
    EXPECT_EQ(placed, (pw::Rect{212, 234, 600, 300}));
    // "T" has a five-pixel bar on its cell's third row: the title starts at x = (400 - 5) div 2, y = 30.
    for (int x = 198; x <= 202; ++x) EXPECT_EQ(Canvas().At(x, 32), kText) << x;
    EXPECT_EQ(Canvas().At(197, 32), kBackground);
    EXPECT_EQ(Canvas().At(5, 5), kBackground);
    session.exitResult = 0;
  });
  At(20, [&] { window->RequestEnd(); });
  EXPECT_EQ(Run(), 0);
}

TEST_F(CaptureWindowTest, TitleCountsCodePointsAndShowsOthersAsQuestionMarks) {
  session.look.title = "\xC3\x89T";  // "ÉT": two code points, x = (400 - 2) div 2 = 199
  At(10, [&] {
    // "T" in the second cell, at 199 + 6.
    for (int x = 206; x <= 210; ++x) EXPECT_EQ(Canvas().At(x, 32), kText) << x;
    window->RequestEnd();
  });
  Run();
}

TEST_F(CaptureWindowTest, StatusLineFollowsCaptureAnswered) {
  const auto statusAt = [&] { return Canvas().At(400 + 170, 240 + 14); };
  At(900, [&] {
    EXPECT_EQ(statusAt(), kStatusFill);  // 0: waiting
    session.captureAnswered = 1;
  });
  At(1700, [&] {
    EXPECT_EQ(statusAt(), kStatusFill);  // 1: processing
    session.captureAnswered = 2;
  });
  At(2550, [&] {
    EXPECT_EQ(statusAt(), pw::kWhite);  // anything else: nothing
    window->RequestEnd();
  });
  Run();
}

TEST_F(CaptureWindowTest, BothTimersAdvanceOneFrameCounterThatWraps) {
  const auto frameShown = [&] { return Canvas().At(400 + 75, 30 + 100).r / 2; };
  session.slots[0] = SlotImage{};  // an image object without pixels: the animation runs
  At(1, [&] { EXPECT_EQ(Canvas().At(475, 130), pw::kWhite); });  // frame 0 has no picture
  At(420, [&] { EXPECT_EQ(frameShown(), 5); });                     // 5 animation ticks
  At(840, [&] { EXPECT_EQ(frameShown(), 10); });  // the status tick at 833 counts, but repaints only the status
  At(920, [&] { EXPECT_EQ(frameShown(), 12); });  // 11 animation ticks and 1 status tick
  At(2900, [&] { EXPECT_EQ(frameShown(), 37); });                   // 34 + 3
  At(2990, [&] { EXPECT_EQ(frameShown(), 1); });                    // 36 + 3 = 39: back to 1
  At(3000, [&] { window->RequestEnd(); });
  Run();
}

TEST_F(CaptureWindowTest, AnimationWithoutASlotObjectShowsNothing) {
  At(500, [&] {
    EXPECT_EQ(Canvas().At(475, 130), pw::kWhite);
    window->RequestEnd();
  });
  Run();
}

TEST_F(CaptureWindowTest, CaptureIsStretchedThroughTheRampInsideABorder) {
  std::vector<std::uint8_t> pixels(320 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<std::uint8_t>(x < 160 ? 0 : 255);
  }
  session.slots[0] = SlotImage{320, 480, pixels};
  At(100, [&] {
    EXPECT_EQ(Canvas().At(400, 30), pw::kBlack);  // border
    EXPECT_EQ(Canvas().At(401, 31), pw::kWhite);  // the gap inside the border
    EXPECT_EQ(Canvas().At(410, 100), (pw::Rgb{0, 230, 0}));
    EXPECT_EQ(Canvas().At(540, 100), pw::kWhite);
    window->RequestEnd();
  });
  Run();
}

TEST_F(CaptureWindowTest, ThumbnailsShowTheirImageOrTheirPlaceholder) {
  session.slots[1] = SlotImage{2, 2, {0, 0, 0, 0}};
  session.slots[2] = SlotImage{0, 5, {}};                                   // no size: empty
  session.slots[3] = SlotImage{1000, 201, std::vector<std::uint8_t>(201000, 0)};  // over 200,000 pixels: empty
  At(100, [&] {
    EXPECT_EQ(Canvas().At(40, 250), pw::kBlack);
    EXPECT_EQ(Canvas().At(100, 320), (pw::Rgb{0, 230, 0}));
    EXPECT_EQ(Canvas().At(290, 320), (pw::Rgb{Grey(102), Grey(102), Grey(102)}));
    EXPECT_EQ(Canvas().At(480, 320), (pw::Rgb{Grey(103), Grey(103), Grey(103)}));
    window->RequestEnd();
  });
  Run(true);
}

TEST_F(CaptureWindowTest, KindWithoutFolderDrawsOnlyTheStatusLineAndExit) {
  session.look.scannerKind = 2;
  session.look.title = "Title";
  session.slots[0] = SlotImage{};
  // Files named as the paths without a folder would be: they must not load.
  WriteFile(system.string() + ".bmp", SolidColour(600, 500, kBackground));
  WriteFile(system.string() + "5.bmp", SolidGrey(150, 200, 10));
  At(500, [&] {
    int coloured = 0;
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 600; ++x) {
        const bool status = pw::Rect{197, 220, 176, 16}.Contains({x, y});
        const bool exitButton = pw::Rect{250, 450, 100, 20}.Contains({x, y});
        const bool thumbnail = pw::Rect{40, 250, 120, 150}.Contains({x, y}) ||
                               pw::Rect{230, 250, 120, 150}.Contains({x, y}) ||
                               pw::Rect{420, 250, 120, 150}.Contains({x, y});
        if (!status && !exitButton && !thumbnail) coloured += Canvas().At(x, y) != pw::kWhite;
      }
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(Canvas().At(197 + 170, 234), kStatusFill);
    EXPECT_EQ(Canvas().At(300, 450), pw::kBlack);  // the Exit button's edge
    window->RequestEnd();
  });
  Run(true);
}

TEST_F(CaptureWindowTest, KitPicturesFillTheirAreasWithTheSwipeInstruction) {
  system = sarn::platform::testing::FreshFolder("art");
  for (const auto& file : sarn::tools::window_art::DrawKindFolder("ZRN-Images-Ryx")) {
    WriteFile(system / file.path, file.bytes);
  }
  session.look.scannerKind = 1;
  session.slots[0] = SlotImage{};
  At(420, [&] {
    // Frame 5 exactly as its file holds it.
    const auto frame = pw::DecodeBmp(sarn::tools::window_art::DrawKindFolder("ZRN-Images-Ryx")[2 + 4].bytes);
    ASSERT_TRUE(frame);
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 150; ++x) differing += Canvas().At(400 + x, 30 + y) != frame->At(x, y);
    }
    EXPECT_EQ(differing, 0);
    // The swipe scanner's instruction over the background, as drawn on a copy of that background.
    const auto background = pw::LoadBmpFile(system / "ZRN-Images-Ryx" / "bg-s.bmp");
    ASSERT_TRUE(background);
    pw::Canvas expected(600, 300);
    pw::Painter paint(expected);
    paint.Draw(*background, {0, 0});
    const std::string instruction = "Swipe Your Finger Downwards at Constant Speed";
    paint.Text({40, 135}, instruction, kText);
    const pw::Rect line{40, 135, pw::TextWidth(instruction), pw::kCellHeight};
    int wrong = 0;
    for (int y = line.y; y < line.y + line.height; ++y) {
      for (int x = line.x; x < line.x + line.width; ++x) wrong += Canvas().At(x, y) != expected.At(x, y);
    }
    EXPECT_EQ(wrong, 0);
    window->RequestEnd();
  });
  Run();
}

// ---- the result timer ----

TEST_F(CaptureWindowTest, ResultTickWhileProcessingDoesNothing) {
  At(1600, [&] {
    EXPECT_GE(session.resultQueries, 3);
    EXPECT_TRUE(session.calls.empty());
    window->RequestEnd();
  });
  Run();
}

struct NoticeCase {
  const char* name;
  Notice notice;
  bool threeCapture;
  BoxAnswer answer;
  pw::BoxButtons buttons;
  std::vector<std::string> calls;
  bool ends;
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class CaptureWindowNotice : public CaptureWindowTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(CaptureWindowNotice, PromptAndItsAnswer) {
  const NoticeCase& c = GetParam();
  session.cycleEnded = true;
  session.notices = {c.notice};
  answers = {{c.answer, milliseconds{0}}};
  At(1900, [&] { window->RequestEnd(); });
  Run(c.threeCapture);
  const auto boxes = backend->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  const auto& box = boxes[0].request;
  EXPECT_EQ(box.caption, "Morvane Capture");
  EXPECT_EQ(box.icon, pw::BoxIcon::Warning);
  EXPECT_EQ(box.buttons, c.buttons);
  EXPECT_EQ(session.calls, c.calls);
  EXPECT_EQ(backend->Elapsed(), c.ends ? milliseconds{500} : milliseconds{1900});
  EXPECT_TRUE(session.notices.empty());
}

const auto kOk = pw::BoxButtons::Ok;
const auto kOkCancel = pw::BoxButtons::OkCancel;

INSTANTIATE_TEST_SUITE_P(
    Notices, CaptureWindowNotice,
    ::testing::Values(
        NoticeCase{"ExtractionOk", Notice::ExtractionFailed, false, BoxAnswer::Ok, kOkCancel, {"resume"}, false},
        NoticeCase{"ExtractionCancel", Notice::ExtractionFailed, false, BoxAnswer::Cancel, kOkCancel,
                   {"stop", "end cancelled", "resume"}, true},
        NoticeCase{"CaptureFailed", Notice::CaptureFailed, false, BoxAnswer::Ok, kOk, {"end after notice", "resume"},
                   true},
        NoticeCase{"ServiceFailed", Notice::ServiceFailed, false, BoxAnswer::Ok, kOk,
                   {"end after notice", "resume"}, true},
        NoticeCase{"FeatureSizeOk", Notice::FeatureSize, false, BoxAnswer::Ok, kOkCancel, {"resume"}, false},
        NoticeCase{"FeatureSizeCancel", Notice::FeatureSize, false, BoxAnswer::Cancel, kOkCancel,
                   {"stop", "end cancelled", "resume"}, true},
        NoticeCase{"QualityOk", Notice::GeneralizedQuality, true, BoxAnswer::Ok, kOkCancel, {"restart", "resume"},
                   false},
        NoticeCase{"GeneralizationOk", Notice::GeneralizationFailed, true, BoxAnswer::Ok, kOkCancel,
                   {"restart", "resume"}, false},
        NoticeCase{"GeneralizationCancel", Notice::GeneralizationFailed, true, BoxAnswer::Cancel, kOkCancel,
                   {"stop", "end cancelled", "resume"}, true},
        NoticeCase{"FakeFinger", Notice::FakeFinger, false, BoxAnswer::Ok, kOk, {"end after notice", "resume"},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureWindowTest, SeveralNoticesGiveTheFirstInTableOrderOnePerCycle) {
  session.cycleEnded = true;
  session.notices = {Notice::FakeFinger, Notice::FeatureSize, Notice::ExtractionFailed};
  At(1200, [&] { session.cycleEnded = true; });
  At(2200, [&] { window->RequestEnd(); });
  Run();
  ASSERT_EQ(backend->Boxes().size(), 2u);
  EXPECT_NE(backend->Boxes()[0].request.text.find("Unable to extract"), std::string::npos);
  EXPECT_NE(backend->Boxes()[1].request.text.find("Feature size"), std::string::npos);
  EXPECT_EQ(session.notices, (std::set<Notice>{Notice::FakeFinger}));
}

TEST_F(CaptureWindowTest, ThreeCaptureNoticesWaitInSingleCaptureMode) {
  session.cycleEnded = true;
  session.notices = {Notice::GeneralizationFailed};
  At(600, [&] { window->RequestEnd(); });
  Run();
  EXPECT_TRUE(backend->Boxes().empty());
  EXPECT_EQ(session.calls, (std::vector<std::string>{"template"}));
}

TEST_F(CaptureWindowTest, AllCapturesDoneEndsOnlyOnceBothThreadsEnded) {
  session.cycleEnded = true;
  session.allDone = true;
  session.endedThreads = 1;
  At(700, [&] {
    EXPECT_EQ(session.calls, (std::vector<std::string>{"template"}));
    session.cycleEnded = true;
    session.endedThreads = 2;
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend->Elapsed(), milliseconds{1000});
  EXPECT_EQ(session.calls, (std::vector<std::string>{"template", "template", "end completed", "resume"}));
  EXPECT_TRUE(session.Logged("$QVCore$ #Feature Dialog# Before StopScanner..."));
  EXPECT_TRUE(session.Logged("$QVCore$ #Feature Dialog# After End Dialog..."));
}

TEST_F(CaptureWindowTest, OpenBoxSkipsResultTicksKeepsFramesAndBringsNoBurst) {
  session.cycleEnded = true;
  session.notices = {Notice::ExtractionFailed};
  session.slots[0] = SlotImage{};
  answers = {{BoxAnswer::Ok, milliseconds{2000}}};  // the prompt stays open 2 s
  int queriesWhenClosed = 0;
  At(1000, [&] {
    // Behind the box: frames go on, the result timer asks nothing.
    EXPECT_EQ(Canvas().At(475, 130).r / 2, 13);  // 12 animation ticks and 1 status tick
    EXPECT_EQ(session.resultQueries, 1);
  });
  At(2501, [&] { queriesWhenClosed = session.resultQueries; });
  At(3100, [&] { window->RequestEnd(); });
  Run();
  EXPECT_EQ(session.calls, (std::vector<std::string>{"resume"}));
  // After the box: one tick at each period again (3000), not the four it missed.
  EXPECT_EQ(queriesWhenClosed, 1);
  EXPECT_EQ(session.resultQueries, 2);
}

// ---- Exit ----

struct ExitCase {
  const char* name;
  BoxAnswer confirmation;
  int exitResult;
  std::vector<std::string> calls;
  int endsAt;  // ms
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class CaptureWindowExit : public CaptureWindowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CaptureWindowExit, ConfirmationAndTheExitSteps) {
  const ExitCase& c = GetParam();
  session.exitResult = c.exitResult;
  answers = {{c.confirmation, milliseconds{0}}, {BoxAnswer::Yes, milliseconds{0}}};
  presses = {{milliseconds{300}, {260, 270}}, {milliseconds{600}, {260, 270}}};
  At(900, [&] { window->RequestEnd(); });
  EXPECT_EQ(Run(), 0);
  ASSERT_GE(backend->Boxes().size(), 1u);
  EXPECT_EQ(backend->Boxes()[0].request.caption, "Morvane Application");
  EXPECT_EQ(backend->Boxes()[0].request.text, "Are you sure want to exit from capturing process?");
  EXPECT_EQ(backend->Boxes()[0].request.buttons, pw::BoxButtons::YesNo);
  EXPECT_EQ(session.calls, c.calls);
  EXPECT_EQ(backend->Elapsed(), milliseconds{c.endsAt});
}

INSTANTIATE_TEST_SUITE_P(
    Exit, CaptureWindowExit,
    ::testing::Values(
        // No: nothing; the second press asks again and goes through.
        ExitCase{"No", BoxAnswer::No, 0, {"exit"}, 600},
        ExitCase{"Yes", BoxAnswer::Yes, 0, {"exit"}, 300},
        // The stop command failed: the window stays and Exit works again.
        ExitCase{"YesButTheStopFailed", BoxAnswer::Yes, -908, {"exit", "exit"}, 900}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureWindowTest, PressesBesideExitAreIgnored) {
  presses = {{milliseconds{100}, {249, 270}}, {milliseconds{200}, {350, 265}}, {milliseconds{300}, {500, 100}}};
  At(400, [&] { window->RequestEnd(); });
  Run();
  EXPECT_TRUE(backend->Boxes().empty());
}

TEST_F(CaptureWindowTest, WindowManagerCloseRunsTheExitFlowWithItsConfirmation) {
  answers = {{BoxAnswer::No, milliseconds{0}}, {BoxAnswer::Yes, milliseconds{0}}};
  closes = {milliseconds{200}, milliseconds{400}};
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend->Boxes().size(), 2u);
  EXPECT_EQ(session.calls, (std::vector<std::string>{"exit"}));
  EXPECT_EQ(backend->Elapsed(), milliseconds{400});
}

TEST_F(CaptureWindowTest, LostDisplayRunsTheExitFlowWithoutConfirmation) {
  scriptSteps = [&] { backend->LoseConnectionAt(milliseconds{300}); };
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(backend->Boxes().empty());
  EXPECT_EQ(session.calls, (std::vector<std::string>{"exit"}));
  EXPECT_EQ(backend->Elapsed(), milliseconds{300});
}

TEST_F(CaptureWindowTest, ClicksAndClosesBehindAPromptAreIgnored) {
  session.cycleEnded = true;
  session.notices = {Notice::ExtractionFailed};
  answers = {{BoxAnswer::Ok, milliseconds{2000}}};
  presses = {{milliseconds{1000}, {260, 270}}};
  closes = {milliseconds{1500}};
  At(3000, [&] { window->RequestEnd(); });
  Run();
  EXPECT_EQ(backend->Boxes().size(), 1u);
  EXPECT_EQ(session.calls, (std::vector<std::string>{"resume"}));
}

TEST_F(CaptureWindowTest, RequestEndClosesAnOpenPromptAndDropsItsAnswer) {
  session.cycleEnded = true;
  session.notices = {Notice::ExtractionFailed};
  answers = {{BoxAnswer::Cancel, milliseconds{5000}}};
  At(1000, [&] { window->RequestEnd(); });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend->Elapsed(), milliseconds{1000});
  EXPECT_TRUE(session.calls.empty());  // neither the Cancel's stop nor an ending
}

TEST_F(CaptureWindowTest, RedrawRepaintsTheSlotItNames) {
  session.look.capturesExpected = 3;
  At(100, [&] {
    EXPECT_EQ(Canvas().At(100, 320), (pw::Rgb{Grey(101), Grey(101), Grey(101)}));
    session.slots[1] = SlotImage{1, 1, {255}};
    window->Redraw(7);  // no such slot
    window->Redraw(1);
  });
  At(150, [&] {
    EXPECT_EQ(Canvas().At(100, 320), pw::kWhite);
    window->RequestEnd();
  });
  Run(true);
}

TEST(CaptureWindowOpen, WithoutABackendItCannotOpenAndSaysTheDeviceIsBusy) {
  FakeSession session;
  pw::ScopedBoxRecorder boxes;
  CaptureWindow window(session, nullptr, "/nonexistent");
  EXPECT_EQ(window.RunModal(), -1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].request.text, "Device is busy, please try again");
  EXPECT_EQ(boxes.Boxes()[0].request.caption, "Morvane Capture");
  EXPECT_TRUE(session.Logged("$QVCore$ Unable to create the GUI..."));
}

TEST_F(CaptureWindowTest, LockFileIsHeldWhileTheWindowIsOpen) {
  At(10, [&] {
    EXPECT_TRUE(pw::IsCaptureWindowOpen());
    window->RequestEnd();
  });
  Run();
  EXPECT_FALSE(pw::IsCaptureWindowOpen());
}

}  // namespace
