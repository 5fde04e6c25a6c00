// Window-mode sessions without a display, against SarnSvc with the CSD200 plug-in and the simulated scanner: the
// capture window runs headless to its end, is stopped from another thread, and answers a failure's prompt.
#include <future>
#include <string>

#include "SessionFixture.h"
#include "instance/CoreModule.h"
#include "session/CoreResultCode.h"

namespace sarn::core::session::testing {
namespace {

constexpr auto kWindowGone = std::chrono::seconds(10);
constexpr auto kSessionBound = std::chrono::seconds(60);

class HeadlessWindowSession : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    IsGUIRequired(core_, 1);
    SetMessageHeader(core_, "Kiosk");
  }

  std::future<int> StartSession() {
    return std::async(std::launch::async, [this] { return ImageCapturingProcess(core_); });
  }

  // The window is shown once the session asks the scanner for a capture.
  bool CaptureAsked() const { return service_->LogText().find("StartImageCaptureProcess call...") != std::string::npos; }
};

TEST_F(HeadlessWindowSession, RunsToItsEndWithTheResults) {
  StartCsd200();
  ExpectWindowSessionsEndWithTheirResults();
  EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(HeadlessWindowSession, StopFromAnotherThreadEndsTheWindowWithoutAPrompt) {
  StartCsd200(-1);
  std::future<int> session = StartSession();
  ASSERT_TRUE(Eventually([&] { return CaptureAsked(); })) << service_->LogText();
  EXPECT_EQ(ExitCaptureProcess(core_), 0);
  ASSERT_EQ(session.wait_for(kWindowGone), std::future_status::ready) << "the window is still open";
  EXPECT_EQ(session.get(), kSessionStopped);
  EXPECT_TRUE(boxes_->Boxes().empty());
  EXPECT_FALSE(platform::window::IsCaptureWindowOpen());
  ExpectEmptyResults();
}

TEST_F(HeadlessWindowSession, FailedCaptureStartIsPromptedWithOkAndEndsWithItsCode) {
  StartCsd200(0, {"CG4SIM_FAIL=11:-7"});
  std::future<int> session = StartSession();
  ASSERT_EQ(session.wait_for(kSessionBound), std::future_status::ready);
  EXPECT_EQ(session.get(), kNoImage) << service_->LogText();
  const auto boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.caption, "Kiosk");
  EXPECT_EQ(boxes[0].request.buttons, platform::window::BoxButtons::Ok);
  EXPECT_EQ(boxes[0].answer, platform::window::BoxAnswer::Ok);
  EXPECT_FALSE(platform::window::IsCaptureWindowOpen());
  ExpectEmptyResults();
}

}  // namespace
}  // namespace sarn::core::session::testing
