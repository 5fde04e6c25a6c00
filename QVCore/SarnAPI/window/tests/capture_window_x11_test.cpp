#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "FakeSession.h"
#include "window/CaptureWindow.h"
#include "x11_test_support.h"

namespace pw = sarn::platform::window;
namespace x11test = pw::x11test;
using namespace sarn::core::window;
using namespace sarn::core::window::fakes;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kBound{10000};

// A capture-like image: rings of ridges, dark and light.
SlotImage Rings() {
  SlotImage image{320, 480, std::vector<std::uint8_t>(320 * 480)};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double r = std::hypot(x - 160.0, y - 240.0);
      image.pixels[y * 320 + x] = static_cast<std::uint8_t>(127.5 + 127.5 * std::sin(r / 3.0));
    }
  }
  return image;
}

bool OnTheRamp(pw::Rgb c) { return c.r == c.b && c.g == 230 + (25 * c.r) / 255; }

TEST(CaptureWindowX11, ThumbnailOnTheRampThenExitWithYes) {
  const std::string display = x11test::TestDisplayName();
  ASSERT_FALSE(display.empty()) << "no test display: tests labelled x11 run through scripts/test or scripts/with-xvfb";
  auto probe = x11test::TestDisplay::Open(display);
  ASSERT_TRUE(probe);
  sarn::platform::testing::ScopedEnvironment displayForBoxes("DISPLAY", display);

  FakeSession session;
  session.look = {0, true, 3, "Sarn Capture", "Morvane Capture"};
  session.slots[1] = Rings();
  session.slots[0] = session.slots[1];
  CaptureWindow window(session, pw::MakeXlibBackend(display.c_str()), SeedPictures("ZRN-Images-Cog"));

  bool thumbnailOnRamp = false;
  double strongGreen = 0;
  std::thread person([&] {
    const auto id = probe->FindWindow("Sarn Capture", kBound);
    ASSERT_TRUE(id);
    const pw::Rect placed = probe->Geometry(*id);
    EXPECT_EQ(placed, (pw::Rect{(1280 - 600) / 2, (1024 - 500) / 2, 600, 500}));
    std::optional<pw::Picture> shot;
    x11test::WaitUntil(
        [&] {
          shot = probe->Capture(*id);
          return shot && shot->At(100, 320) != pw::kWhite;
        },
        kBound);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(x11test::WriteRgbPng(*shot, x11test::ArtifactFolder() / "capture-window-three.png"));
    // Thumbnail 1's inner pixels, inside its border and the 2-pixel inset.
    int onRamp = 0, green = 0, all = 0;
    for (int y = 252; y < 250 + 148; ++y) {
      for (int x = 42; x < 40 + 118; ++x) {
        const pw::Rgb c = shot->At(x, y);
        ++all;
        onRamp += OnTheRamp(c);
        green += c.g - c.r >= 150;
      }
    }
    thumbnailOnRamp = onRamp == all;
    strongGreen = static_cast<double>(green) / all;

    probe->Click({placed.x + 300, placed.y + 460});  // Exit
    const auto box = probe->FindWindow("Morvane Application", kBound);
    ASSERT_TRUE(box);
    const auto layout = pw::LayoutMessageBox({"Morvane Application", "Are you sure want to exit from capturing process?",
                                              pw::BoxButtons::YesNo, pw::BoxIcon::Information},
                                             {1280, 1024});
    const pw::Rect boxPlaced = probe->Geometry(*box);
    const pw::Rect yes = layout.buttons.at(0).area;
    probe->Click({boxPlaced.x + yes.x + yes.width / 2, boxPlaced.y + yes.y + yes.height / 2});
  });
  EXPECT_EQ(window.RunModal(), 0);
  person.join();
  EXPECT_TRUE(thumbnailOnRamp);
  EXPECT_GE(strongGreen, 0.1);
  EXPECT_EQ(session.calls, (std::vector<std::string>{"exit"}));
  EXPECT_FALSE(pw::IsCaptureWindowOpen());
}

}  // namespace
