// Window-mode sessions with a scripted window (and the headless one): notices and their answers, Exit, a window
// that cannot open.
#include <future>
#include <thread>
#include <string>

#include "SessionFixture.h"
#include "instance/CoreModule.h"
#include "session/CoreResultCode.h"
#include "session/ServiceLink.h"

namespace sarn::core::session::testing {
namespace {

using platform::window::BoxAnswer;
using platform::window::BoxRequest;

class WindowSession : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    IsGUIRequired(core_, 1);
    SetMessageHeader(core_, "Kiosk");
    processing_.nfiq = [](int* nfiq) { return *nfiq = 3, 0; };
  }

  // A window running the timer, answering prompts from `answers` in order and recording their texts.
  void UseTimerWindow(std::vector<BoxAnswer> answers, std::function<void(const BoxRequest&)> onPrompt = nullptr,
                      std::function<bool(session::WindowSession&)> each = nullptr) {
    windows_.reset();
    windows_ = std::make_unique<ScopedWindowFactory>([this, answers, onPrompt, each](session::WindowSession& s,
                                                                                     ScriptedWindow& window) {
      std::size_t next = 0;
      const Prompter prompt = [&](const BoxRequest& request) {
        {
          std::lock_guard<std::mutex> hold(lock_);
          prompts_.push_back(request);
        }
        if (onPrompt) onPrompt(request);
        return next < answers.size() ? answers[next++] : BoxAnswer::Ok;
      };
      return ScriptedWindow::RunTimer(s, window, prompt, each);
    });
  }

  std::vector<BoxRequest> Prompts() {
    std::lock_guard<std::mutex> hold(lock_);
    return prompts_;
  }

  ScriptedProcessing processing_;
  std::unique_ptr<ScopedWindowFactory> windows_;
  std::mutex lock_;
  std::vector<BoxRequest> prompts_;
};

TEST_F(WindowSession, SuccessClosesTheWindowWithZeroAndKeepsTheTemplate) {
  StartScripted(kScriptedScanner);
  image::ScopedProcessingCalls scoped(processing_);
  UseTimerWindow({});
  EXPECT_EQ(ImageCapturingProcess(core_), 0);
  EXPECT_TRUE(Prompts().empty());
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 1024);
  EXPECT_EQ(instance::Module().sharedTemplate.Length(), 1024);
}

TEST_F(WindowSession, NoticesAndTheirAnswers) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<BoxAnswer> answers;
    std::string firstPrompt;
    int result;
  };
  const std::string extraction =
      "Unable to extract the fingerprint image. \n\n Click OK to capture fingerprint again. \n\n Click Cancel to exit.";
  const Case cases[] = {
      {"no image, OK", kScriptedScanner + "capture=5\n", {BoxAnswer::Ok}, "Image capture failed.Capture again.\n",
       kNoImage},
      {"fake finger", kScriptedScanner + "capture=-212\n", {BoxAnswer::Ok}, "Fake finger is detected.Capture again.\n",
       kFakeFinger},
      {"extraction, Cancel", "present=1\nkind=0\nwidth=400\nheight=500\ntemplate_size=0\n", {BoxAnswer::Cancel},
       extraction, kTemplateEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartScripted(c.script);
    image::ScopedProcessingCalls scoped(processing_);
    prompts_.clear();
    UseTimerWindow(c.answers);
    EXPECT_EQ(ImageCapturingProcess(core_), c.result);
    const auto prompts = Prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0].text, c.firstPrompt);
    EXPECT_EQ(prompts[0].caption, "Kiosk");
    ExpectEmptyResults();
    EXPECT_EQ(service_->Stop(), 0);
  }
}

TEST_F(WindowSession, ExtractionFailureThenOkCapturesAgainAndSucceeds) {
  StartScripted("present=1\nkind=0\nwidth=400\nheight=500\ntemplate_size=0\n");
  image::ScopedProcessingCalls scoped(processing_);
  UseTimerWindow({BoxAnswer::Ok}, [&](const BoxRequest&) { service_->SetScript(kScriptedScanner); });
  EXPECT_EQ(ImageCapturingProcess(core_), 0);
  EXPECT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 1024);
}

TEST_F(WindowSession, FailedGeneralisationOkRestartsTheThreeCaptures) {
  StartScripted(kScriptedScanner);
  std::atomic<int> comparisons{0};
  processing_.score = [&](auto, auto) { return comparisons++ < 3 ? 10 : 40; };
  processing_.minutiae = [](auto, int* count) { return *count = 30, 0; };
  image::ScopedProcessingCalls scoped(processing_);
  SetGeneralizationMode(core_, 1);
  UseTimerWindow({BoxAnswer::Ok});
  EXPECT_EQ(ImageCapturingProcess(core_), 0);
  const auto prompts = Prompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text.rfind("Generalization failed.", 0), 0u);
  EXPECT_EQ(comparisons.load(), 6) << "three pairs compared for each series";
  EXPECT_GT(GetISOImageDataSize(core_, nullptr), 0);
  const auto redraws = windows_->Redraws();
  EXPECT_NE(std::find(redraws.begin(), redraws.end(), -1), redraws.end()) << "the restart redraws everything";
}

TEST_F(WindowSession, ExitStopsTheSession) {
  StartScripted(kScriptedScanner + "capture_ms=5000\n", true);
  image::ScopedProcessingCalls scoped(processing_);
  UseTimerWindow({}, nullptr, [&](session::WindowSession& s) {
    if (Calls().Count("StartImageCaptureProcess") == 0) return false;
    EXPECT_EQ(s.Exit(), ExitResult::Ended);
    return true;
  });
  EXPECT_EQ(ImageCapturingProcess(core_), kSessionStopped);
  ExpectEmptyResults();
}

TEST_F(WindowSession, ExitWhoseStopFailsLeavesTheWindowOpen) {
  StartScripted(kScriptedScanner + "capture_ms=300\n");
  image::ScopedProcessingCalls scoped(processing_);
  ServiceLink refusing;
  refusing.stop = [] { return -856; };
  ScopedServiceLink link(refusing);
  std::atomic<int> exits{0};
  UseTimerWindow({}, nullptr, [&](session::WindowSession& s) {
    if (exits++ == 0) {
      EXPECT_EQ(s.Exit(), ExitResult::StopFailed);
    }
    return false;
  });
  EXPECT_EQ(ImageCapturingProcess(core_), kStopRefused);
  ExpectEmptyResults();
  EXPECT_GT(exits.load(), 1) << "the window stayed after the refused stop";
}

TEST_F(WindowSession, CaptureThreadExceptionEndsTheWindow) {
  StartScripted(kScriptedScanner);
  processing_.nfiq = [](int*) -> int { throw std::runtime_error("scripted"); };
  image::ScopedProcessingCalls scoped(processing_);
  UseTimerWindow({});
  EXPECT_EQ(ImageCapturingProcess(core_), kSessionException);
  EXPECT_TRUE(Prompts().empty());
  ExpectEmptyResults();
}

TEST_F(WindowSession, StopBeforeTheWindowExistsStillEndsIt) {
  StartScripted(kScriptedScanner + "capture_ms=5000\n");
  std::thread stopper;
  // The window is made only once the stop call has been through all its steps.
  SetCaptureWindowFactory([&](session::WindowSession& s) -> std::unique_ptr<CaptureWindow> {
    stopper = std::thread([&] { ExitCaptureProcess(core_); });
    EXPECT_TRUE(Eventually([] { return instance::Module().flags.sessionResult.load() == kSessionStopped; }));
    return std::make_unique<ScriptedWindow>(s, [](session::WindowSession& ws, ScriptedWindow& window) {
      return ScriptedWindow::RunTimer(ws, window, nullptr);
    });
  });
  EXPECT_EQ(ImageCapturingProcess(core_), kSessionStopped);
  SetCaptureWindowFactory(nullptr);
  stopper.join();
}

TEST_F(WindowSession, WindowThatCannotOpen) {
  StartScripted(kScriptedScanner);
  image::ScopedProcessingCalls scoped(processing_);
  ScopedWindowFactory windows([](session::WindowSession&, ScriptedWindow&) { return -1; });
  EXPECT_EQ(ImageCapturingProcess(core_), kWindowOpenElsewhere);
  EXPECT_FALSE(instance::Module().flags.sessionRunning.load());
  ExpectEmptyResults();
}

TEST_F(WindowSession, HeadlessWindowCompletesAndAnswersNoticesWithTheFirstButton) {
  StartScripted(kScriptedScanner);
  image::ScopedProcessingCalls scoped(processing_);
  EXPECT_EQ(ImageCapturingProcess(core_), 0);
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 1024);
  service_->SetScript(kScriptedScanner + "capture=-212\n");
  EXPECT_EQ(ImageCapturingProcess(core_), kFakeFinger);
  const auto boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "Fake finger is detected.Capture again.\n");
  EXPECT_FALSE(platform::window::IsCaptureWindowOpen()) << "the window gave its lock back";
}

TEST_F(WindowSession, HeadlessWindowRefusesWhileAnotherHoldsTheLockAfterTheStart) {
  StartScripted(kScriptedScanner);
  image::ScopedProcessingCalls scoped(processing_);
  std::optional<platform::window::CaptureWindowLock> held;
  ScopedWindowFactory windows([&](session::WindowSession& s, ScriptedWindow&) {
    held = platform::window::CaptureWindowLock::TryAcquire();  // another window won the race
    return MakeDisplayWindow(s)->RunModal();
  });
  EXPECT_EQ(ImageCapturingProcess(core_), kWindowOpenElsewhere);
  const auto boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "Device is busy, please try again");
}

}  // namespace
}  // namespace sarn::core::session::testing
