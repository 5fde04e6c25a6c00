// Window-mode sessions on the test display, against SarnSvc with the CSD200 plug-in and the simulated scanner: the
// capture window with the kit's pictures and the captured images, its Exit button clicked with XTest, its own
// ending, and the stop call while it (and its confirmation) are open.
#include <fstream>
#include <future>
#include <string>

#include "SessionFixture.h"
#include "WindowArt.h"
#include "instance/CoreModule.h"
#include "platform/folders.h"
#include "platform/testing/ScopedEnvironment.h"
#include "session/CoreResultCode.h"
#include "window/WindowLayout.h"
#include "x11_test_support.h"

namespace sarn::core::session::testing {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
namespace x11test = pw::x11test;
using std::chrono::milliseconds;

constexpr milliseconds kBound{10000};
constexpr pw::Size kScreen{1280, 1024};
constexpr const char* kTitle = "Sarn Capture";
constexpr const char* kConfirmation = "Morvane Application";

bool OnTheRamp(pw::Rgb c) { return c.r == c.b && c.g == 230 + (25 * c.r) / 255; }
bool StrongGreen(pw::Rgb c) { return c.g - c.r >= 150; }

void SeedPictures() {
  const fs::path system = platform::folders::SystemFolder();
  for (const auto& file : tools::window_art::DrawAll()) {
    const fs::path path = system / file.path;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  }
}

class DisplayWindowSession : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    display_ = x11test::TestDisplayName();
    ASSERT_FALSE(display_.empty()) << "no test display: tests labelled x11 run through scripts/test or scripts/with-xvfb";
    probe_ = x11test::TestDisplay::Open(display_);
    ASSERT_TRUE(probe_);
    onDisplay_.emplace("DISPLAY", display_);
    SeedPictures();
    IsGUIRequired(core_, 1);
    SetWindowTitle(core_, kTitle);
  }

  void TearDown() override {
    SessionTest::TearDown();
    onDisplay_.reset();
  }

  std::future<int> StartSession() {
    return std::async(std::launch::async, [this] { return ImageCapturingProcess(core_); });
  }

  // Clicks the centre of `area` (relative to `window`).
  void ClickIn(x11test::XWindow window, const pw::Rect& area) {
    const pw::Rect placed = probe_->Geometry(window);
    probe_->Click({placed.x + area.x + area.width / 2, placed.y + area.y + area.height / 2});
  }

  // Clicks Exit and returns the confirmation it opened.
  std::optional<x11test::XWindow> ClickExit(x11test::XWindow window, bool threeCaptures) {
    ClickIn(window, window::LayoutWindow(threeCaptures, kScreen).exitButton);
    return probe_->FindWindow(kConfirmation, kBound);
  }

  void ClickYes(x11test::XWindow box) {
    const auto layout = pw::LayoutMessageBox(
        {kConfirmation, "Are you sure want to exit from capturing process?", pw::BoxButtons::YesNo,
         pw::BoxIcon::Information},
        kScreen);
    ClickIn(box, layout.buttons.at(0).area);
  }

  bool Gone(x11test::XWindow window) {
    return x11test::WaitUntil([&] { return !probe_->Exists(window); }, kBound);
  }

  std::string display_;
  std::optional<x11test::TestDisplay> probe_;
  std::optional<platform::testing::ScopedEnvironment> onDisplay_;
};

TEST_F(DisplayWindowSession, FirstThumbnailOnTheRampThenExitWithYesStopsTheSession) {
  // A finger every 2.5 s: the window stays open well after the first capture.
  StartCsd200(2500);
  SetGeneralizationMode(core_, 1);
  std::future<int> session = StartSession();
  const auto window = probe_->FindWindow(kTitle, kBound);
  ASSERT_TRUE(window) << service_->LogText();
  const pw::Rect inner = window::LayoutWindow(true, kScreen).thumbnails[0].Inset(2);
  std::optional<pw::Picture> shot;
  const auto count = [&](bool (*test)(pw::Rgb)) {
    int n = 0;
    for (int y = inner.y; y < inner.y + inner.height; ++y) {
      for (int x = inner.x; x < inner.x + inner.width; ++x) n += test(shot->At(x, y));
    }
    return n;
  };
  const int all = inner.width * inner.height;
  const bool painted = x11test::WaitUntil(
      [&] {
        shot = probe_->Capture(*window);
        return shot && count(StrongGreen) >= all / 10;
      },
      milliseconds(30000));
  if (shot) {
    EXPECT_TRUE(x11test::WriteRgbPng(*shot, x11test::ArtifactFolder() / "session-three-capture-first.png"));
  }
  ASSERT_TRUE(painted) << "the first capture never reached its thumbnail";
  EXPECT_EQ(count(OnTheRamp), all) << "thumbnail 1's inner pixels all come through the ramp";

  const auto box = ClickExit(*window, true);
  ASSERT_TRUE(box) << "no confirmation";
  ClickYes(*box);
  ASSERT_EQ(session.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(session.get(), kSessionStopped);
  EXPECT_TRUE(Gone(*window));
  EXPECT_TRUE(Gone(*box));
  EXPECT_FALSE(pw::IsCaptureWindowOpen()) << "the lock file is free";
  ExpectEmptyResults();
}

TEST_F(DisplayWindowSession, RunsToItsEndWithTheResults) {
  StartCsd200();
  ExpectWindowSessionsEndWithTheirResults();
}

TEST_F(DisplayWindowSession, StopFromAnotherThreadClosesTheWindowAndItsConfirmation) {
  struct Case {
    const char* what;
    bool confirmationOpen;
  };
  const Case cases[] = {{"window only", false}, {"confirmation open", true}};
  StartCsd200(-1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::future<int> session = StartSession();
    const auto window = probe_->FindWindow(kTitle, kBound);
    ASSERT_TRUE(window);
    std::optional<x11test::XWindow> box;
    if (c.confirmationOpen) {
      box = ClickExit(*window, false);
      ASSERT_TRUE(box);
    }
    EXPECT_EQ(ExitCaptureProcess(core_), 0);
    ASSERT_EQ(session.wait_for(kBound), std::future_status::ready) << "the window is still open";
    EXPECT_EQ(session.get(), kSessionStopped);
    EXPECT_TRUE(Gone(*window));
    if (box) {
      EXPECT_TRUE(Gone(*box));
    }
    EXPECT_FALSE(pw::IsCaptureWindowOpen());
  }
}

}  // namespace
}  // namespace sarn::core::session::testing
