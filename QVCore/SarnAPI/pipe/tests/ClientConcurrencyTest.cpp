// The client's stop beside its own capture, against a real SarnSvc.
#include <future>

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

}  // namespace
}  // namespace sarn::core::pipe
