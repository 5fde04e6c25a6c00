// A second thread against a running capture call: the stop in each phase of the call, and the calls that must
// not disturb it.
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "FakeCoreTest.h"

namespace sarn::api::testing {
namespace {

using namespace std::chrono_literals;
using fakecore::CurrentScript;

constexpr auto kBound = 10s;

class StopTest : public FakeCoreTest {
 protected:
  // Runs `call` on a second thread; the future is ready once the call returned.
  template <typename F>
  static std::future<void> InBackground(F call) {
    return std::async(std::launch::async, call);
  }
};

TEST_F(StopTest, StopEndsACaptureWaitingForAFinger) {
  CurrentScript().blockCapture = true;
  ApiLibrary api;
  auto capture = InBackground([&] { api.GetFeature("u", 1); });
  ASSERT_TRUE(fakecore::WaitForCall("ImageCapturingProcess", kBound));
  api.StopCapture();
  ASSERT_EQ(capture.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(api.ErrorCode(), -907);
  EXPECT_EQ(Count("ExitCaptureProcess 1"), 1);
  EXPECT_EQ(Count("load"), 1);
}

TEST_F(StopTest, StopBeforeTheSessionStartsKeepsItFromStarting) {
  for (const char* gate : {"CreateCoreInstance", "GetComputerMacID"}) {
    SCOPED_TRACE(gate);
    fakecore::ResetScript();
    fakecore::ClearCalls();
    CurrentScript().gateCall = gate;
    ApiLibrary api;
    auto capture = InBackground([&] { api.GetFeature("u", 1); });
    ASSERT_TRUE(fakecore::WaitForCall(std::string("gate ") + gate, kBound));
    auto stop = InBackground([&] { api.StopCapture(); });
    EXPECT_EQ(stop.wait_for(kBound), std::future_status::ready);  // never waits for the capture
    fakecore::OpenGate();
    ASSERT_EQ(capture.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(api.ErrorCode(), -907);
    EXPECT_FALSE(Called("ImageCapturingProcess"));
    EXPECT_EQ(Count("load"), 1);  // the stop loaded nothing of its own
  }
}

TEST_F(StopTest, StopWithoutCaptureLoadsStopsAndUnloadsAndTheNextCaptureBindsAfresh) {
  ApiLibrary api;
  api.StopCapture();
  const std::vector<std::string> expected{"load", "CreateCoreInstance -> 1", "SetCoreLogger 1 0",
                                          "ExitCaptureProcess 1", "ReleaseCoreInstance 1", "unload"};
  EXPECT_EQ(fakecore::Calls(), expected);
  api.GetFeature("u", 1);
  EXPECT_EQ(api.ErrorCode(), 0);
  EXPECT_EQ(Count("load"), 2);
  EXPECT_TRUE(Called("ImageCapturingProcess 2"));
}

TEST_F(StopTest, SecondCallsDuringACaptureLeaveItAlone) {
  CurrentScript().blockCapture = true;
  ApiLibrary api;
  auto capture = InBackground([&] { api.GetFeature("u", 1); });
  ASSERT_TRUE(fakecore::WaitForCall("ImageCapturingProcess", kBound));
  const std::string t = Base64Of(fakecore::TaggedTemplate('A'));

  api.GetFeatureUIDAIData(11);  // not even the argument is looked at
  EXPECT_EQ(api.ErrorCode(), SARN_API_CAPTURE_RUNNING);
  EXPECT_EQ(api.BioCompare(t.c_str(), t.c_str()), SARN_MATCH_FAILED);
  EXPECT_EQ(api.GeneralizeTemplate(t.c_str(), t.c_str(), t.c_str()), SARN_MATCH_FAILED);
  EXPECT_EQ(api.StartIdentification(t.c_str()), SARN_MATCH_FAILED);
  api.EndIdentification();
  EXPECT_EQ(api.IsScannerConnected(), 0);  // through the capture's own instance
  EXPECT_FALSE(Called("CompareFingerprints"));
  EXPECT_EQ(Count("CreateCoreInstance"), 1);
  EXPECT_EQ(Count("unload"), 0);
  EXPECT_EQ(fakecore::LiveInstances(), 1);

  api.StopCapture();
  ASSERT_EQ(capture.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(api.ErrorCode(), -907);
}

}  // namespace
}  // namespace sarn::api::testing
