// Capture, stop and preview cycles against the simulated device in stress mode: jittered frames, preview frames
// beside and just after the result, getters read from another thread all the while.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PluginFixture.h"

namespace sarn::csd200 {
namespace {

using testing_support::PluginTest;
using testing_support::WaitUntil;

constexpr int kCycles = 12;

class StressCycles : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    cg4sim_SetStress(1, 3);
    Initialise();
    finger_ = Gradient(5);
    ASSERT_EQ(cg4sim_SetFrame(finger_.data(), 320, 480), CG4SIM_OK);
    reader_ = std::thread([this] { ReadWhileRunning(); });
  }
  void TearDown() override {
    done_ = true;
    reader_.join();
    PluginTest::TearDown();
  }

  // Reads every getter over and over, as a second caller of the plug-in would.
  void ReadWhileRunning() {
    std::vector<std::uint8_t> image(200000);
    std::vector<std::uint8_t> iso(1024);
    while (!done_) {
      GetScannerImageData(scanner_, image.data());
      GetScannerISOTemplate(scanner_, iso.data());
      const int size = GetScannerISOTemplateSize(scanner_);
      EXPECT_GE(size, 0);
      EXPECT_LE(size, 1024);
      EXPECT_LE(GetScannerImageWidth(scanner_) * GetScannerImageHeight(scanner_), 200000);
      GetCaptureStatus(scanner_);
      GetScannerImageHorizontalResolution(scanner_);
      IsScannerConnected(scanner_);
      std::this_thread::yield();
    }
  }

  std::vector<std::uint8_t> finger_;
  std::atomic<bool> done_{false};
  std::thread reader_;
};

TEST_F(StressCycles, CapturesEachGiveTheFingerAndATemplate) {
  cg4sim_SetFingerDelay(0);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_EQ(StartImageCaptureProcess(scanner_), 0) << cycle;
    EXPECT_EQ(StoredImage(), finger_) << cycle;
    EXPECT_GT(GetScannerISOTemplateSize(scanner_), 0) << cycle;
  }
}

TEST_F(StressCycles, StopsEachEndTheCapture) {
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    std::thread stopper([this] {
      if (WaitUntil([] { return cg4sim_CaptureState() == CG4SIM_CAPTURING && cg4sim_GetLed(2) == 1; })) {
        StopScannerProcess(scanner_);
      }
    });
    EXPECT_EQ(StartImageCaptureProcess(scanner_), 21) << cycle;
    stopper.join();
    EXPECT_TRUE(StoredImage().empty());
    EXPECT_EQ(cg4sim_GetLed(2), 0) << cycle;  // wherever in the start the stop landed
  }
}

TEST_F(StressCycles, PreviewsEachExtractTheirResult) {
  cg4sim_SetFingerDelay(5);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_EQ(StartImageCaptureProcessPreview(scanner_), 0) << cycle;
    ASSERT_TRUE(WaitUntil([this] { return GetCaptureStatus(scanner_) == 1; })) << cycle;
    EXPECT_EQ(StoredImage(), finger_) << cycle;
    EXPECT_GT(GetScannerISOTemplateSize(scanner_), 0) << cycle;
  }
}

TEST_F(StressCycles, PreviewsInterruptedByCapturesAndStops) {
  cg4sim_SetFingerDelay(3);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_EQ(StartImageCaptureProcessPreview(scanner_), 0) << cycle;
    if (cycle % 3 == 0) {
      EXPECT_EQ(StopScannerProcess(scanner_), 0);
      continue;
    }
    const int result = StartImageCaptureProcess(scanner_);
    ASSERT_EQ(result, 0) << cycle;
    EXPECT_EQ(StoredImage(), finger_) << cycle;
  }
}

}  // namespace
}  // namespace sarn::csd200
