// The service under several clients at once: queued commands one at a time in arrival order, status and stop
// beside a capture, and clients that stall, go silent or vanish.
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTest.h"

namespace sarn::service::testing {
namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

class ConcurrencyTest : public ServiceTest {
 protected:
  int Received(const std::string& word) const {
    const std::string log = service_->LogText();
    const std::string needle = "Received message " + word + "\n";
    int count = 0;
    for (auto at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
    return count;
  }
  // A ready scanner, and clients cut after `timeoutMs` of silence.
  void StartWithShortTimeout(int timeoutMs = 1000) {
    ServiceSetup setup;
    setup.script = kReadyScanner;
    setup.environment = {"SARN_PIPE_IO_TIMEOUT_MS=" + std::to_string(timeoutMs)};
    StartService(setup);
  }
  bool CaptureEntered(int times) const {
    return WaitUntil([&] { return Calls().Count("StartImageCaptureProcess") >= times; });
  }
};

// A capture client on its own thread: the reply's status and when it came.
struct CaptureResult {
  std::int32_t status = -1;
  Clock::time_point at;
};

std::future<CaptureResult> CaptureAsync(const std::filesystem::path& socket) {
  return std::async(std::launch::async, [socket] {
    CaptureResult result;
    const auto bytes = Ask(socket, "SCNCAPIMG");
    result.at = Clock::now();
    if (bytes) {
      if (auto reply = DecodeImage(*bytes)) result.status = reply->status;
    }
    return result;
  });
}

TEST_F(ConcurrencyTest, QueuedCapturesRunOneAtATimeInArrivalOrder) {
  StartReady("capture_ms=300\n");
  std::vector<std::future<CaptureResult>> clients;
  for (int i = 1; i <= 3; ++i) {
    clients.push_back(CaptureAsync(Socket()));
    ASSERT_TRUE(WaitUntil([&] { return Received("SCNCAPIMG") >= i; }));
  }
  std::vector<CaptureResult> results;
  for (auto& client : clients) results.push_back(client.get());
  for (const auto& result : results) EXPECT_EQ(result.status, 0);
  EXPECT_LT(results[0].at, results[1].at);
  EXPECT_LT(results[1].at, results[2].at);
  const auto calls = Calls();
  EXPECT_EQ(calls.Count("StartImageCaptureProcess"), 3);
  EXPECT_EQ(calls.MostAtOnce("StartImageCaptureProcess"), 1);
}

TEST_F(ConcurrencyTest, StatusAndStopAreAnsweredDuringACapture) {
  StartReady("capture_ms=60000\nstop_result=21\n");
  auto capture = CaptureAsync(Socket());
  ASSERT_TRUE(CaptureEntered(1));
  const auto status = service_->Status();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->connectionState, 0);
  const auto stop = Ask(Socket(), "SCNSTOPSCN");
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(std::string(stop->begin(), stop->end()), "SCNSTOPSCS");
  ASSERT_EQ(capture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(capture.get().status, kCaptureFailed);
  EXPECT_GE(Calls().Count("StopScannerProcess"), 1);
}

// A stop the plug-in loses (it arrived in the window before the capture polls) is repeated until the capture
// call returns.
TEST_F(ConcurrencyTest, StopIsRepeatedUntilTheCaptureReturns) {
  StartReady("capture_ms=60000\nstop_result=21\nstop_ignored=2\n");
  auto capture = CaptureAsync(Socket());
  ASSERT_TRUE(CaptureEntered(1));
  const auto stop = Ask(Socket(), "SCNSTOPSCN");
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(std::string(stop->begin(), stop->end()), "SCNSTOPSCS");
  ASSERT_EQ(capture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(capture.get().status, kCaptureFailed);
  EXPECT_GE(Calls().Count("StopScannerProcess"), 3);
}

// Unplugged during a capture: the capture ends with the plug-in's own result, and the removal is seen after.
TEST_F(ConcurrencyTest, RemovalDuringACaptureIsNoticedAfterTheReply) {
  StartReady("capture_ms=1500\n");
  auto capture = CaptureAsync(Socket());
  ASSERT_TRUE(CaptureEntered(1));
  service_->SetScript(kReadyScanner + "capture_ms=1500\npresent=0\n");
  EXPECT_EQ(capture.get().status, 0);
  EXPECT_TRUE(service_->WaitForState(kNoScanner));
  EXPECT_FALSE(Calls().Overlaps("IsScannerConnected", {"StartImageCaptureProcess"}));
}

// A write client that stalls after the acknowledgement holds the queue until its time-out; a stop meanwhile
// finds no capture running, and the capture queued behind it runs afterwards.
TEST_F(ConcurrencyTest, StalledClientIsCutAndAQueuedCaptureRunsLater) {
  StartWithShortTimeout();
  RawClient stalled(Socket());
  ASSERT_TRUE(stalled.SendWord("SCNWRDATA"));
  ASSERT_EQ(stalled.ReceiveText(), "ScannerWrite");
  auto capture = CaptureAsync(Socket());
  ASSERT_TRUE(WaitUntil([&] { return Received("SCNCAPIMG") >= 1; }));
  const auto stop = Ask(Socket(), "SCNSTOPSCN");
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(std::string(stop->begin(), stop->end()), "SCNCAPNOTST");
  ASSERT_EQ(capture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(capture.get().status, 0);
  EXPECT_FALSE(stalled.Receive().has_value());  // cut after its time-out
  EXPECT_FALSE(Calls().Has("WriteData"));
}

TEST_F(ConcurrencyTest, SilentClientHarmsNobody) {
  StartWithShortTimeout();
  RawClient silent(Socket());
  ASSERT_TRUE(silent.Connected());
  EXPECT_TRUE(service_->Status().has_value());
  auto capture = CaptureAsync(Socket());
  EXPECT_EQ(capture.get().status, 0);
  EXPECT_FALSE(silent.Receive().has_value());
}

// One client holds 300 connections that send nothing and reopens each one closed: past its share of silent
// connections the extra ones are closed at once, the rest after two seconds, every other request is served
// within a second meanwhile, and the refusals fill no log.
TEST_F(ConcurrencyTest, SilentConnectionsOfOneUserLockNobodyOut) {
  const auto began = Clock::now();
  StartWithShortTimeout(8000);
  std::atomic<bool> done{false};
  std::atomic<int> reopened{0};
  std::thread holder([&] {
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 300; ++i) silent.push_back(std::make_unique<RawClient>(Socket()));
    while (!done) {
      for (auto& client : silent) {
        if (done) break;
        if (!client->Connected() || client->PeerClosed()) {
          client = std::make_unique<RawClient>(Socket());
          ++reopened;
        }
      }
      // A breath between rounds, so that the requests timed below wait for the service, not for a core this
      // thread's polling keeps busy (hundreds of reopenings a round still flood the service).
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  ASSERT_TRUE(WaitUntil([&] { return reopened >= 300; })) << "the extra connections were never closed";
  for (int i = 0; i < 20; ++i) {
    const auto started = Clock::now();
    const auto status = service_->Status();
    ASSERT_TRUE(status.has_value()) << "request " << i;
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1)) << "request " << i;
  }
  auto capture = CaptureAsync(Socket());
  EXPECT_EQ(capture.get().status, 0);
  done = true;
  holder.join();
  const std::string log = service_->LogText();
  EXPECT_NE(log.find("too many silent connections of one user"), std::string::npos);
  // Every accepted connection logs its own lines, so the log's size follows the machine's speed; the refusals
  // themselves come as one line a second at most.
  const std::string refusal = "connection(s) refused since the last report";
  std::size_t refusalLines = 0;
  for (auto at = log.find(refusal); at != std::string::npos; at = log.find(refusal, at + 1)) ++refusalLines;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began).count();
  EXPECT_LE(refusalLines, std::size_t(seconds) + 1);
}

TEST_F(ConcurrencyTest, ClientGoneInItsCaptureLeavesTheNextOneServed) {
  StartReady("capture_ms=300\n");
  {
    RawClient gone(Socket());
    ASSERT_TRUE(gone.SendWord("SCNCAPIMG"));
    ASSERT_TRUE(CaptureEntered(1));
  }
  auto next = CaptureAsync(Socket());
  EXPECT_EQ(next.get().status, 0);
  EXPECT_EQ(Calls().Count("StartImageCaptureProcess"), 2);
  EXPECT_EQ(service_->Stop(), 0);  // no SIGPIPE ended it
}

// A client that hangs up during its capture stops it as a stop command would: the next capture starts within
// two seconds, where it would otherwise wait for the first one's finger.
TEST_F(ConcurrencyTest, HangingUpDuringACaptureStopsIt) {
  StartReady("capture_ms=60000\nstop_result=21\n");
  Clock::time_point hungUp;
  {
    RawClient gone(Socket());
    ASSERT_TRUE(gone.SendWord("SCNCAPIMG"));
    ASSERT_TRUE(CaptureEntered(1));
    hungUp = Clock::now();
  }
  RawClient next(Socket());
  ASSERT_TRUE(next.SendWord("SCNCAPIMG"));
  ASSERT_TRUE(CaptureEntered(2));
  EXPECT_LT(Clock::now() - hungUp, std::chrono::seconds(2));
  EXPECT_GE(Calls().Count("StopScannerProcess"), 1);
  EXPECT_NE(service_->LogText().find("hung up during its capture"), std::string::npos);
  // A client that waits keeps its capture running.
  EXPECT_EQ(Calls().Count("StartImageCaptureProcess", "leave"), 1);
  const auto stop = Ask(Socket(), "SCNSTOPSCN");
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(std::string(stop->begin(), stop->end()), "SCNSTOPSCS");
  const auto reply = next.Receive();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(DecodeImage(*reply)->status, kCaptureFailed);
}

// The removal watch never calls into the plug-in while a handler does, and stays idle after a failed reply
// until a later command succeeds. A second copy of the plug-in, which keeps polling as the losing loader,
// serves as the clock.
TEST_F(ConcurrencyTest, WatchStaysOutOfHandlersAndIdleAfterAFailedWrite) {
  ServiceSetup setup;
  setup.plugins = {"SarnScriptedPlugin"};
  setup.script = kReadyScanner + "capture_ms=150\n";
  service_ = std::make_unique<ServiceProcess>(setup);  // not started: its folder is changed first
  std::filesystem::copy_file(service_->PluginFolder() / "libSarnScriptedPlugin.so",
                             service_->PluginFolder() / "libSarnScriptedPluginTwin.so");
  ASSERT_TRUE(service_->Start());
  ASSERT_TRUE(service_->WaitForState(0));
  std::string activeLibrary;
  const CallLog activation = Calls();
  for (const auto& entry : activation.Entries()) {
    if (entry.call == "InitializeScanner") activeLibrary = entry.library;
  }
  for (int i = 0; i < 4; ++i) {
    auto capture = CaptureAsync(Socket());
    ASSERT_TRUE(service_->Status().has_value());
    EXPECT_EQ(capture.get().status, 0);
  }
  const std::vector<std::string> handlerCalls = {"StartImageCaptureProcess", "GetScannerImageWidth",
                                                 "GetScannerImageData", "GetScannerISOTemplate"};
  EXPECT_FALSE(Calls().Overlaps("IsScannerConnected", handlerCalls));

  // A capture whose client has gone: its reply write fails.
  {
    RawClient gone(Socket());
    ASSERT_TRUE(gone.SendWord("SCNCAPIMG"));
    ASSERT_TRUE(CaptureEntered(5));
  }
  ASSERT_TRUE(WaitUntil([&] { return Calls().Count("StartImageCaptureProcess", "leave") >= 5; }));
  service_->SetScript("present=0\n");
  auto polls = [this](const std::string& library) {
    int count = 0;
    const CallLog calls = Calls();
    for (const auto& entry : calls.Entries()) {
      count += entry.library == library && entry.call == "IsScannerConnected" && entry.phase == "enter";
    }
    return count;
  };
  std::string clockLibrary;
  const CallLog all = Calls();
  for (const auto& entry : all.Entries()) {
    if (entry.library != activeLibrary) clockLibrary = entry.library;
  }
  ASSERT_FALSE(clockLibrary.empty());
  const int watchPolls = polls(activeLibrary);
  const int clockPolls = polls(clockLibrary);
  ASSERT_TRUE(WaitUntil([&] { return polls(clockLibrary) >= clockPolls + 3; }));
  EXPECT_EQ(polls(activeLibrary), watchPolls) << "the watch polled after a failed reply";
  EXPECT_EQ(service_->Status()->connectionState, 0);
  // The status command succeeded: the watch resumes and notices the removal.
  EXPECT_TRUE(service_->WaitForState(kNoScanner));
}

}  // namespace
}  // namespace sarn::service::testing
