#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/testing/ScopedEnvironment.h"
#include "platform/window.h"
#include "x11_test_support.h"

namespace window = sarn::platform::window;
namespace x11test = window::x11test;
using window::BoxAnswer;
using window::BoxButtons;
using window::BoxIcon;
using window::Point;
using window::Rect;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kBound{10000};

// Every test here runs on the test display; without one it fails.
class X11 : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = x11test::TestDisplayName();
    ASSERT_FALSE(name_.empty()) << "no test display: tests labelled x11 run through scripts/test or "
                                   "scripts/with-xvfb, which hand them SARN_TEST_DISPLAY";
    probe_ = x11test::TestDisplay::Open(name_);
    ASSERT_TRUE(probe_);
  }

  std::unique_ptr<window::Backend> Backend() {
    auto backend = window::MakeXlibBackend(name_.c_str());
    EXPECT_TRUE(backend);
    return backend;
  }

  // Runs `loop` (which handles the window's events) until `done` holds, looking every 20 ms; false after the bound.
  static bool RunUntil(window::ModalLoop& loop, const std::function<bool()>& done) {
    bool late = false;
    const auto guard = loop.StartTimer(kBound, [&] { late = true; });
    const auto poll = loop.StartTimer(milliseconds{20}, [] {});
    loop.RunUntil([&] { return late || done(); });
    loop.StopTimer(guard);
    loop.StopTimer(poll);
    EXPECT_FALSE(late) << "nothing came within the bound";
    return !late;
  }

  std::string name_;
  std::optional<x11test::TestDisplay> probe_;
};

// A picture that tells every part apart: the ramp, a fill, text.
void PaintSample(window::Canvas& canvas) {
  window::Painter paint(canvas);
  paint.Fill({0, 0, canvas.Width(), canvas.Height()}, {234, 240, 244});
  std::vector<std::uint8_t> grey(256 * 16);
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i % 256);
  paint.Stretch({grey.data(), 256, 16, 256}, window::RampPalette({0, 230, 0}, window::kWhite), {20, 20, 512, 32});
  paint.Text({40, 100}, "Place your finger firmly on the sensor", {48, 96, 138});
  paint.Fill({250, 260, 100, 20}, {200, 30, 30});
}

TEST_F(X11, WindowIsCentredFixedNamedAndShowsItsCanvas) {
  auto backend = Backend();
  ASSERT_TRUE(backend);
  window::ModalLoop loop(*backend);
  EXPECT_EQ(backend->ScreenSize(), (window::Size{1280, 1024}));
  const Point centred{(1280 - 600) / 2, (1024 - 300) / 2};
  auto surface = backend->CreateSurface({"Sarn window test", {600, 300}, centred});
  ASSERT_TRUE(surface);
  PaintSample(surface->Pixels());
  surface->Present();

  const auto id = probe_->FindWindow("Sarn window test", kBound);
  ASSERT_TRUE(id);
  EXPECT_EQ(probe_->Geometry(*id), (Rect{centred.x, centred.y, 600, 300}));
  EXPECT_EQ(probe_->Property32(*id, "_NET_WM_PID"), (std::vector<long>{static_cast<long>(::getpid())}));
  const auto protocols = probe_->Property32(*id, "WM_PROTOCOLS");
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), static_cast<long>(probe_->Atom("WM_DELETE_WINDOW"))),
            protocols.end());
  // WM_SIZE_HINTS: flags, x, y, width, height, minimum width and height, maximum width and height.
  const auto hints = probe_->Property32(*id, "WM_NORMAL_HINTS");
  ASSERT_GE(hints.size(), 9u);
  EXPECT_EQ(std::vector<long>(hints.begin() + 5, hints.begin() + 9), (std::vector<long>{600, 300, 600, 300}));

  std::optional<window::Picture> shot;
  const bool same = RunUntil(loop, [&] {
    shot = probe_->Capture(*id);
    return shot && std::equal(shot->rgb.begin(), shot->rgb.end(), surface->Pixels().Bytes().begin());
  });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(x11test::WriteRgbPng(*shot, x11test::ArtifactFolder() / "x11-window.png"));
  EXPECT_TRUE(same) << "the screen differs from the canvas";

  // Only the damaged part goes out again, and it reaches the screen.
  window::Painter(surface->Pixels()).Fill({10, 200, 30, 30}, {0, 0, 255});
  surface->Present();
  RunUntil(loop, [&] {
    shot = probe_->Capture(*id);
    return shot && shot->At(25, 215) == (window::Rgb{0, 0, 255});
  });

  surface.reset();
  EXPECT_TRUE(x11test::WaitUntil([&] { return !probe_->Exists(*id); }, kBound));
}

TEST_F(X11, ClicksAndCloseRequestsReachTheWindow) {
  auto backend = Backend();
  ASSERT_TRUE(backend);
  window::ModalLoop loop(*backend);
  auto surface = backend->CreateSurface({"Sarn input test", {600, 500}, {100, 50}});
  ASSERT_TRUE(surface);
  std::vector<Point> presses;
  int closes = 0;
  window::SurfaceEvents events;
  events.press = [&](Point at) { presses.push_back(at); };
  events.closeRequest = [&] { ++closes; };
  surface->SetEvents(events);
  const auto id = probe_->FindWindow("Sarn input test", kBound);
  ASSERT_TRUE(id);

  probe_->Click({100 + 260, 50 + 455});
  RunUntil(loop, [&] { return !presses.empty(); });
  EXPECT_EQ(presses, (std::vector<Point>{{260, 455}}));

  probe_->SendCloseRequest(*id);
  RunUntil(loop, [&] { return closes == 1; });
}

struct BoxCase {
  const char* name;
  BoxButtons buttons;
  std::vector<const char*> keys;  // pressed first
  const char* clickLabel;         // then this button, when given
  BoxAnswer expected;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class X11Box : public X11, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(X11Box, AnswersByItsButtonsAndKeys) {
  const BoxCase& c = GetParam();
  sarn::platform::testing::ScopedEnvironment display("DISPLAY", name_);
  const window::BoxRequest request{"Morvane Application",
                                   "Are you sure want to exit from capturing process?\nA second line.", c.buttons,
                                   BoxIcon::Information};
  auto answer = std::async(std::launch::async, [&] { return window::ShowMessageBox(request); });

  const auto id = probe_->FindWindow("Morvane Application", kBound);
  ASSERT_TRUE(id);
  const auto types = probe_->Property32(*id, "_NET_WM_WINDOW_TYPE");
  EXPECT_EQ(types, (std::vector<long>{static_cast<long>(probe_->Atom("_NET_WM_WINDOW_TYPE_DIALOG"))}));
  const auto layout = window::LayoutMessageBox(request, {1280, 1024});
  const Rect placed = probe_->Geometry(*id);
  EXPECT_EQ(placed, (Rect{(1280 - layout.size.width) / 2, (1024 - layout.size.height) / 2, layout.size.width,
                          layout.size.height}));
  if (std::string(c.name) == "YesNoClickNo") {
    if (auto shot = probe_->Capture(*id)) x11test::WriteRgbPng(*shot, x11test::ArtifactFolder() / "x11-box.png");
  }

  probe_->MovePointer({placed.x + 4, placed.y + 4});  // keys go to the window under the pointer
  for (const char* key : c.keys) probe_->PressKey(key);
  if (c.clickLabel) {
    for (const auto& button : layout.buttons) {
      if (button.label == c.clickLabel) {
        probe_->Click({placed.x + button.area.x + button.area.width / 2, placed.y + button.area.y + 5});
      }
    }
  }
  ASSERT_EQ(answer.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(answer.get(), c.expected);
  EXPECT_TRUE(x11test::WaitUntil([&] { return !probe_->Exists(*id); }, kBound));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, X11Box,
    ::testing::Values(BoxCase{"YesNoClickNo", BoxButtons::YesNo, {}, "No", BoxAnswer::No},
                      BoxCase{"YesNoIgnoresKeys", BoxButtons::YesNo, {"Return", "Escape"}, "No", BoxAnswer::No},
                      BoxCase{"OkCancelReturnIsOk", BoxButtons::OkCancel, {"Return"}, nullptr, BoxAnswer::Ok},
                      BoxCase{"OkCancelEscapeIsCancel", BoxButtons::OkCancel, {"Escape"}, nullptr, BoxAnswer::Cancel},
                      BoxCase{"OkEscapeIsOk", BoxButtons::Ok, {"Escape"}, nullptr, BoxAnswer::Ok},
                      BoxCase{"OkCancelClickCancel", BoxButtons::OkCancel, {}, "Cancel", BoxAnswer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11, BoxOfAWindowIsTransientForItCentredOverItAndKeepsItDeaf) {
  auto backend = Backend();
  ASSERT_TRUE(backend);
  window::ModalLoop loop(*backend);
  auto owner = backend->CreateSurface({"Sarn owner test", {600, 500}, {340, 262}});
  ASSERT_TRUE(owner);
  int ownerPresses = 0;
  window::SurfaceEvents events;
  events.press = [&](Point) { ++ownerPresses; };
  owner->SetEvents(events);
  const auto ownerId = probe_->FindWindow("Sarn owner test", kBound);
  ASSERT_TRUE(ownerId);

  const window::BoxRequest request{"Notice", "Image capture failed.Capture again.\n", BoxButtons::Ok,
                                   BoxIcon::Warning};
  const auto layout = window::LayoutMessageBox(request, backend->ScreenSize());
  std::thread person([&] {
    const auto id = probe_->FindWindow("Notice", kBound);
    if (!id) return;
    EXPECT_EQ(probe_->Property32(*id, "WM_TRANSIENT_FOR"), (std::vector<long>{static_cast<long>(*ownerId)}));
    const Rect placed = probe_->Geometry(*id);
    EXPECT_EQ(placed.x, 340 + (600 - layout.size.width) / 2);
    EXPECT_EQ(placed.y, 262 + (500 - layout.size.height) / 2);
    probe_->Click({345, 267});  // on the owner, outside the box
    const auto& ok = layout.buttons.at(0).area;
    probe_->Click({placed.x + ok.x + 10, placed.y + ok.y + 10});
  });
  const auto answer = window::RunMessageBox(loop, owner.get(), request);
  person.join();
  EXPECT_EQ(answer, BoxAnswer::Ok);
  EXPECT_EQ(ownerPresses, 0);
  EXPECT_TRUE(owner->Enabled());
}

TEST_F(X11, LostConnectionEndsTheWindowNotTheProcess) {
  auto server = x11test::PrivateXvfb::Start();
  ASSERT_TRUE(server);
  auto backend = window::MakeXlibBackend(server->Name().c_str());
  ASSERT_TRUE(backend);
  window::ModalLoop loop(*backend);
  auto surface = backend->CreateSurface({"Sarn lost test", {600, 300}, {20, 90}});
  ASSERT_TRUE(surface);
  bool lost = false;
  window::SurfaceEvents events;
  events.connectionLost = [&] { lost = true; };
  surface->SetEvents(events);
  server->Stop();
  RunUntil(loop, [&] { return lost; });
  // Nothing more reaches the display, and nothing fails.
  window::Painter(surface->Pixels()).Fill({0, 0, 10, 10}, window::kBlack);
  surface->Present();
  EXPECT_EQ(backend->CreateSurface({"again", {10, 10}, {0, 0}}), nullptr);
  surface.reset();
  backend.reset();
}

TEST_F(X11, LoneBoxTakesItsDefaultWhenTheDisplayGoesAway) {
  auto server = x11test::PrivateXvfb::Start();
  ASSERT_TRUE(server);
  auto probe = x11test::TestDisplay::Open(server->Name());
  ASSERT_TRUE(probe);
  sarn::platform::testing::ScopedEnvironment display("DISPLAY", server->Name());
  auto answer = std::async(std::launch::async, [] {
    return window::ShowMessageBox({"Lost box", "Exit?", BoxButtons::YesNo, BoxIcon::Question});
  });
  ASSERT_TRUE(probe->FindWindow("Lost box", kBound));
  probe.reset();
  server->Stop();
  ASSERT_EQ(answer.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(answer.get(), BoxAnswer::Yes);
}

}  // namespace
