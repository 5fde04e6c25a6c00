// The client's stop beside its own capture, against a real SarnSvc.
#include <atomic>
#include <future>
#include <latch>
#include <thread>
#include <vector>

#include "ServiceTest.h"
#include "pipe/PipeClient.h"

namespace sarn::core::pipe {
namespace {

using namespace protocol;

class ClientConcurrencyTest : public service::testing::ServiceTest {};

TEST_F(ClientConcurrencyTest, StopEndsARunningCaptureAndStatusIsAnsweredMeanwhile) {
  StartReady("capture_ms=60000\nstop_result=21\n");
  setenv("FPSCANNER_SOCKET", Socket().c_str(), 1);
  auto capture = std::async(std::launch::async, [] { return ConnectToService("SCNCAPIMG"); });
  ASSERT_TRUE(service::testing::WaitUntil([this] { return Calls().Has("StartImageCaptureProcess"); }));
  EXPECT_EQ(GetConnectedDevice().connectionState, 0);
  EXPECT_EQ(ConnectToServiceStop("SCNSTOPSCN"), 0);
  ASSERT_EQ(capture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(capture.get(), 0);
  auto image = std::make_unique<ImageReply>();
  ImageCopy(*image);
  EXPECT_EQ(image->status, kCaptureFailed);
}

TEST_F(ClientConcurrencyTest, StatusCopiesStayWholeUnderConcurrentExchanges) {
  StartReady();
  setenv("FPSCANNER_SOCKET", Socket().c_str(), 1);
  std::vector<std::future<bool>> askers;
  for (int i = 0; i < 4; ++i) {
    askers.push_back(std::async(std::launch::async, [] {
      for (int n = 0; n < 20; ++n) {
        const ScannerStatusReply status = GetConnectedDevice();
        if (status.connectionState != 0 || std::string(status.serialNumber) != "SN-77") return false;
      }
      return true;
    }));
  }
  for (auto& asker : askers) EXPECT_TRUE(asker.get());
}

// A thousand status calls at once: the listen queue and the client's patience with a full one answer each.
TEST_F(ClientConcurrencyTest, AThousandSimultaneousStatusCallsAreEachAnswered) {
  StartReady();
  setenv("FPSCANNER_SOCKET", Socket().c_str(), 1);
  constexpr int kCalls = 1000;
  std::latch start(kCalls);
  std::atomic<int> answered{0};
  std::vector<std::thread> callers;
  callers.reserve(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    callers.emplace_back([&] {
      start.arrive_and_wait();
      if (GetConnectedDevice().connectionState == 0) ++answered;
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(answered.load(), kCalls);
}

}  // namespace
}  // namespace sarn::core::pipe
