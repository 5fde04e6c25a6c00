// How a no-window session ends for each answer of the service and each result of the checks: against SarnSvc with
// the scripted plug-in, a stand-in service for replies no plug-in gives, and scripted processing calls.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "instance/CoreModule.h"
#include "platform/window.h"
#include "protocol/ServiceResultCode.h"
#include "session/CoreResultCode.h"

namespace sarn::core::session::testing {
namespace {

using platform::pipe::Connection;

// A stand-in that answers the status with `state` and a capture with `image` (nothing when null); it counts
// the words it was sent.
struct CountingStandIn {
  explicit CountingStandIn(int state, std::function<void(const Connection&)> capture = nullptr)
      : service([this, state, capture](const std::string& word, const Connection& c) {
          {
            std::lock_guard<std::mutex> hold(lock);
            words.push_back(word);
          }
          if (word == "SCNISCON") SendStatus(c, state);
          if (word == "SCNCAPIMG" && capture) capture(c);
          if (word == "SCNSTOPSCN") c.Send(std::string_view("SCNSTOPSCS"));
        }) {}
  std::vector<std::string> Words() {
    std::lock_guard<std::mutex> hold(lock);
    return words;
  }
  std::mutex lock;
  std::vector<std::string> words;
  StandInService service;
};

class SessionOutcomes : public SessionTest {};

TEST_F(SessionOutcomes, StatusRefusalsStartNoThread) {
  struct Case {
    int connectionState;
    int result;
  };
  for (const Case& c : {Case{-851, -851}, Case{-852, -852}, Case{-853, -853}, Case{-123, -851}}) {
    SCOPED_TRACE(c.connectionState);
    CountingStandIn standIn(c.connectionState);
    NoWindow();
    EXPECT_EQ(ImageCapturingProcess(core_), c.result);
    EXPECT_EQ(standIn.Words(), std::vector<std::string>{"SCNISCON"});
    EXPECT_EQ(IsExtractionFinish(core_), 0);
    ExpectEmptyResults();
  }
  EXPECT_TRUE(boxes_->Boxes().empty()) << "no-window sessions show no start box";
}

TEST_F(SessionOutcomes, NoServiceIsServiceUnavailable) {
  setenv("FPSCANNER_SOCKET", (service::testing::FreshFolder("none") / "FPScanner").c_str(), 1);
  NoWindow();
  EXPECT_EQ(ImageCapturingProcess(core_), kServiceUnavailable);
  EXPECT_EQ(IsExtractionFinish(core_), 0);
}

TEST_F(SessionOutcomes, WindowModeShowsTheStartBoxWithTheCaption) {
  CountingStandIn standIn(-852);
  IsGUIRequired(core_, 1);
  SetMessageHeader(core_, "Kiosk");
  EXPECT_EQ(ImageCapturingProcess(core_), kNoScannerPlugin);
  const auto boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.caption, "Kiosk");
  EXPECT_EQ(boxes[0].request.text, "Scanner dll not found ,Reinstalling the application may fix the problem");
}

TEST_F(SessionOutcomes, CaptureRepliesTheClientRefusesOrCannotRead) {
  struct Case {
    const char* what;
    std::function<void(const Connection&)> capture;
    int result;
  };
  const Case cases[] = {
      {"no reply", [](const Connection&) {}, kCaptureExchangeFailed},
      {"impossible image size",
       [](const Connection& c) {
         auto reply = std::make_unique<protocol::ImageReply>();
         reply->width = 1000;
         reply->height = 1000;
         SendImage(c, *reply);
       },
       kCaptureExchangeFailed},
      {"status 5",
       [](const Connection& c) {
         auto reply = std::make_unique<protocol::ImageReply>();
         reply->status = 5;
         SendImage(c, *reply);
       },
       kCaptureFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingStandIn standIn(0, c.capture);
    NoWindow();
    EXPECT_EQ(ImageCapturingProcess(core_), c.result);
    EXPECT_EQ(IsExtractionFinish(core_), 1);
    ExpectEmptyResults();
  }
}

// Captures through the scripted plug-in, with the NFIQ scripted where the flat image would fail it.
class ScriptedCaptures : public SessionTest {
 protected:
  void Run(const std::string& script, int expected, bool scriptNfiq = true) {
    StartScripted(script);
    ScriptedProcessing processing;
    if (scriptNfiq) processing.nfiq = [](int* nfiq) { return *nfiq = 3, 0; };
    image::ScopedProcessingCalls scoped(processing);
    NoWindow();
    EXPECT_EQ(ImageCapturingProcess(core_), expected) << service_->LogText();
  }
};

TEST_F(ScriptedCaptures, NoImageStatus) {
  Run(kScriptedScanner + "capture=5\n", kNoImage);
  ExpectEmptyResults();
  EXPECT_EQ(IsExtractionFinish(core_), 1);
}

TEST_F(ScriptedCaptures, RejectedCaptureIsAFakeFinger) {
  Run(kScriptedScanner + "capture=-212\n", kFakeFinger);
  ExpectEmptyResults();
}

TEST_F(ScriptedCaptures, ImageOutsideTheSizeWindowFailsTheQuality) {
  Run("present=1\nkind=0\nwidth=100\nheight=100\ntemplate_size=300\n", kQualityFailed, false);
  ExpectEmptyResults();
}

TEST_F(ScriptedCaptures, EmptyTemplate) {
  Run("present=1\nkind=0\nwidth=400\nheight=500\ntemplate_size=0\n", kTemplateEmpty);
  ExpectEmptyResults();
}

TEST_F(ScriptedCaptures, TemplateOfTheWholeReplyFieldPasses) {
  Run(kScriptedScanner, kSessionOk);
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 1024);
  EXPECT_EQ(Template(), ByteString(1024, 0x46));
  EXPECT_EQ(GetImageQuality(core_), 3);
  EXPECT_EQ(Width(), 400);
  EXPECT_EQ(GetBMPImageDataSize(core_, nullptr), 1078 + 400 * 500);
}

TEST_F(ScriptedCaptures, CaptureThreadExceptionEndsTheSession) {
  StartScripted(kScriptedScanner);
  ScriptedProcessing processing;
  processing.nfiq = [](int*) -> int { throw std::runtime_error("scripted"); };
  image::ScopedProcessingCalls scoped(processing);
  NoWindow(3);
  EXPECT_EQ(ImageCapturingProcess(core_), kSessionException);
  ExpectEmptyResults();
}

// Three captures of the scripted plug-in: NFIQ, scores and the record scripted per case.
TEST_F(ScriptedCaptures, ThreeCaptureChoices) {
  StartScripted(kScriptedScanner);
  struct Case {
    const char* what;
    std::vector<int> nfiq;  // per capture
    int score;
    int compression;
    bool recordTooLarge;
    int result;
    int quality;
  };
  const Case cases[] = {
      {"chosen NFIQ 5", {5, 2, 2}, 40, 2, false, kQualityFailed, 0},
      {"chosen NFIQ 4", {4, 1, 1}, 40, 2, false, kSessionOk, 4},
      {"no pair above 24", {2, 2, 2}, 24, 2, false, kGeneralisationFailed, 0},
      {"compression 7", {2, 2, 2}, 40, 7, false, kGeneralisationFailed, 0},
      {"raw 400 x 500", {2, 2, 2}, 40, 0, false, kGeneralisationFailed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedProcessing processing;
    std::atomic<int> captured{0};
    processing.nfiq = [&](int* nfiq) { return *nfiq = c.nfiq[static_cast<std::size_t>(captured++ % 3)], 0; };
    processing.score = [&](auto, auto) { return c.score; };
    processing.minutiae = [](auto, int* count) { return *count = 30, 0; };
    image::ScopedProcessingCalls scoped(processing);
    NoWindow(0, true);
    SetImageCompressionType(core_, c.compression);
    EXPECT_EQ(ImageCapturingProcess(core_), c.result);
    if (c.result == kSessionOk) {
      EXPECT_EQ(GetImageQuality(core_), c.quality);
      EXPECT_GT(GetISOImageDataSize(core_, nullptr), 0);
    } else {
      ExpectEmptyResults();
    }
  }
}

TEST_F(SessionOutcomes, CaptureWindowOpenElsewhereRefusesAtOnce) {
  CountingStandIn standIn(0);
  auto held = platform::window::CaptureWindowLock::TryAcquire();
  ASSERT_TRUE(held.has_value());
  for (const int windowMode : {0, 1}) {
    IsGUIRequired(core_, windowMode);
    EXPECT_EQ(ImageCapturingProcess(core_), kWindowOpenElsewhere);
  }
  EXPECT_TRUE(standIn.Words().empty()) << "nothing was asked of the service";
  const auto boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 1u) << "only window mode shows the box";
  EXPECT_EQ(boxes[0].request.text, "Scanner is already used by some other process, invoke scanner later");
}

TEST_F(SessionOutcomes, ReleasedOrNullHandleIsAnException) {
  EXPECT_EQ(ImageCapturingProcess(nullptr), kSessionException);
  CoreHandle other = CreateCoreInstance();
  ReleaseCoreInstance(other);
  EXPECT_EQ(ImageCapturingProcess(other), kSessionException);
}

}  // namespace
}  // namespace sarn::core::session::testing
