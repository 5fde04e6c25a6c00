// A stop from a second thread at each moment a session can be in: it ends the session with -907, its threads
// joined and nothing sealed, every time.
#include <future>
#include <string>

#include "CallLog.h"
#include "SessionFixture.h"
#include "instance/CoreModule.h"
#include "session/CoreResultCode.h"
#include "testkit/Openssl.h"

namespace sarn::core::session::testing {
namespace {

constexpr int kRuns = 20;

class SessionStop : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    const auto uidai = testkit::MakeRsaKeyPair("uidai");
    SetCertificateFileName(core_, uidai.certificate.c_str());
    SetKeyFileName(core_, uidai.publicPem.c_str());
    SetDataRequestParameter(core_, 3);
  }

  // Runs a session on another thread, stops it once `ready` holds, and checks how it ended.
  void StopWhen(const std::function<bool()>& ready) {
    std::future<int> session = std::async(std::launch::async, [this] { return ImageCapturingProcess(core_); });
    ASSERT_TRUE(Eventually(ready)) << (service_ ? service_->LogText() : "");
    EXPECT_EQ(ExitCaptureProcess(core_), 0);
    ASSERT_EQ(session.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(session.get(), kSessionStopped);
    EXPECT_FALSE(instance::Module().flags.sessionRunning.load());
    std::vector<char> text(200000);
    EXPECT_STREQ(GetDataXmlData(core_, text.data()), "") << "nothing is sealed after a stop";
    EXPECT_STREQ(GetUidaiSessionKeyData(core_, text.data()), "");
    ExpectEmptyResults();
  }

  static instance::SessionFlags& Flags() { return instance::Module().flags; }
};

TEST_F(SessionStop, WhileTheServiceWaitsForTheFinger) {
  StartScripted(kScriptedScanner + "capture_ms=5000\n", true);
  IsGUIRequired(core_, 0);
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    StopWhen([&] { return Calls().Count("StartImageCaptureProcess") >= run; });
  }
}

TEST_F(SessionStop, BetweenTheCyclesOfThreeCaptures) {
  StartScripted(kScriptedScanner);
  ScriptedProcessing processing;
  processing.nfiq = [](int* nfiq) { return *nfiq = 2, 0; };
  image::ScopedProcessingCalls scoped(processing);
  IsGUIRequired(core_, 0);
  SetGeneralizationMode(core_, 1);
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    StopWhen([&] { return Flags().sessionRunning.load() && Flags().capturesDone.load() == 1; });
  }
}

TEST_F(SessionStop, WhilePausedOnANotice) {
  StartScripted(kScriptedScanner);
  ScriptedProcessing processing;
  processing.nfiq = [](int*) { return -105; };
  image::ScopedProcessingCalls scoped(processing);
  // A window that never answers its notices: the capture thread stays paused.
  ScopedWindowFactory windows([](WindowSession& session, ScriptedWindow& window) {
    session.Shown();
    window.WaitForEnd(std::chrono::seconds(60));
    return 0;
  });
  IsGUIRequired(core_, 1);
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    StopWhen([&] { return Flags().sessionRunning.load() && Flags().capturePaused.load() == 1; });
  }
}

TEST_F(SessionStop, BeforeTheWindowIsShown) {
  StartScripted(kScriptedScanner);
  std::atomic<int> opened{0};
  ScopedWindowFactory windows([&](WindowSession&, ScriptedWindow& window) {
    ++opened;
    EXPECT_TRUE(window.WaitForEnd(std::chrono::seconds(60))) << "the stop call ends the window";
    return 0;
  });
  IsGUIRequired(core_, 1);
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    StopWhen([&] { return opened.load() == run; });
  }
}

}  // namespace
}  // namespace sarn::core::session::testing

namespace sarn::core::session::testing {
namespace {

// While a session runs: a second one is refused at once, and a new instance or a release leaves it alone.
TEST_F(SessionStop, RunningSessionRefusesASecondAndSurvivesInstanceChanges) {
  StartScripted(kScriptedScanner + "capture_ms=5000\n", true);
  IsGUIRequired(core_, 0);
  std::future<int> session = std::async(std::launch::async, [this] { return ImageCapturingProcess(core_); });
  ASSERT_TRUE(Eventually([&] { return Calls().Count("StartImageCaptureProcess") >= 1; }));
  CoreHandle other = CreateCoreInstance();
  EXPECT_EQ(ImageCapturingProcess(other), kWindowOpenElsewhere);
  EXPECT_EQ(instance::Module().flags.captureAnswered.load(), 0) << "the running session's state was kept";
  ReleaseCoreInstance(core_);
  core_ = other;
  ExitCaptureProcess(other);
  ASSERT_EQ(session.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(session.get(), kSessionStopped);
}

}  // namespace
}  // namespace sarn::core::session::testing
