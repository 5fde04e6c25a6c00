// What the plug-in's tests share: a clock that runs a hundred times faster, a processing fake, and a fixture
// that puts the simulated device and the plug-in into a known state.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PluginClock.h"
#include "ProcessingSeam.h"
#include "StandInProcessing.h"
#include "cg4/CG4EssentialsApi.h"
#include "cg4/cg4sim.h"
#include "logging/LogFormat.h"
#include "platform/testing/PollUntil.h"
#include "scanner/ScannerPluginApi.h"

namespace sarn::csd200::testing_support {

inline constexpr auto kBound = std::chrono::seconds(60);

// Time that passes only while the plug-in sleeps, each sleep taking a hundredth of its length in real time: a
// 30-second time-out ends after 0.3 real seconds, and how many polls a step took is exact.
class FastClock final : public PluginClock {
 public:
  static constexpr int kSpeedUp = 100;
  std::int64_t NowMilliseconds() override { return now_.load(); }
  void SleepMilliseconds(std::int64_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 1000 / kSpeedUp));
    now_ += milliseconds;
  }

 private:
  std::atomic<std::int64_t> now_{1000000};
};

// The stand-in, or a failure a test chooses; remembers on which threads it ran.
class FakeProcessing final : public Processing {
 public:
  int templateStatus = 0;
  std::int32_t reportedSize = -1;  // >= 0: report this size instead of the record's
  int Nfiq(const GreyView& image, std::int32_t& nfiq) override { return standIn_.Nfiq(image, nfiq); }
  int Template(const GreyView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
               std::int32_t& size) override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      threads_.push_back(std::this_thread::get_id());
      lastRequest_ = request;
    }
    const int status = standIn_.Template(image, request, out, size);
    if (reportedSize >= 0) size = reportedSize;
    return templateStatus != 0 ? templateStatus : status;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> hold(mutex_);
    return threads_;
  }
  TemplateRequest LastRequest() {
    std::lock_guard<std::mutex> hold(mutex_);
    return lastRequest_;
  }

 private:
  StandInProcessing standIn_;
  std::mutex mutex_;
  std::vector<std::thread::id> threads_;
  TemplateRequest lastRequest_;
};

// Where the plug-in writes its log once `SetLogger` switched it on, and what it holds (empty before).
inline std::filesystem::path PluginLogPath() {
  return logging::LogFile(logging::flavours::Plugin, std::getenv("SARN_TEMP_DIR"));
}

inline std::string PluginLogText() {
  std::ifstream in(PluginLogPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits, up to the bound, until `done` holds.
inline bool WaitUntil(const std::function<bool()>& done) {
  return platform::testing::PollUntil(done, kBound, std::chrono::microseconds(200));
}

class PluginTest : public testing::Test {
 protected:
  void SetUp() override {
    cg4sim_Reset();
    cg4sim_SetFingerDelay(-1);
    cg4sim_SetFramePeriod(2);
    const auto frame = Gradient(1);  // quicker than growing a finger; tests of the fpgen finger clear it
    ASSERT_EQ(cg4sim_SetFrame(frame.data(), 320, 480), CG4SIM_OK);
    SetClockForTesting(&clock_);
    SetProcessingForTesting(&processing_);
    scanner_ = CreateScannerInstance();
    ASSERT_NE(scanner_, nullptr);
  }
  void TearDown() override {
    FinalizeScanner(scanner_);
    ReleaseScannerInstance(scanner_);
    cg4sim_Reset();
    SetProcessingForTesting(nullptr);
    SetClockForTesting(nullptr);
  }

  void Initialise() { ASSERT_EQ(InitializeScanner(scanner_), 0); }

  // No image, geometry or template stored.
  void ExpectNothingStored() {
    EXPECT_EQ(GetScannerImageWidth(scanner_), 0);
    EXPECT_EQ(GetScannerImageHeight(scanner_), 0);
    EXPECT_TRUE(StoredImage().empty());
    EXPECT_EQ(GetScannerISOTemplateSize(scanner_), 0);
    EXPECT_TRUE(StoredTemplate().empty());
  }
  void CaptureFinger() {
    cg4sim_PlaceFinger();
    ASSERT_EQ(StartImageCaptureProcess(scanner_), 0);
  }

  std::vector<std::uint8_t> StoredImage() {
    std::vector<std::uint8_t> buffer(200000, 0xAB);
    EXPECT_EQ(GetScannerImageData(scanner_, buffer.data()), buffer.data());
    buffer.resize(static_cast<std::size_t>(GetScannerImageWidth(scanner_)) *
                  static_cast<std::size_t>(GetScannerImageHeight(scanner_)));
    return buffer;
  }
  std::vector<std::uint8_t> StoredTemplate() {
    std::vector<std::uint8_t> buffer(1024, 0xAB);
    EXPECT_EQ(GetScannerISOTemplate(scanner_, buffer.data()), buffer.data());
    buffer.resize(static_cast<std::size_t>(std::max(GetScannerISOTemplateSize(scanner_), 0)));
    return buffer;
  }
  static std::vector<std::uint8_t> LastFinger() {
    std::vector<std::uint8_t> pixels(320 * 480);
    int32_t width = 0, height = 0;
    const int32_t bytes = cg4sim_LastFingerImage(pixels.data(), static_cast<int32_t>(pixels.size()), &width, &height);
    if (bytes <= 0) return {};
    pixels.resize(static_cast<std::size_t>(bytes));
    return pixels;
  }
  static std::vector<std::uint8_t> Gradient(std::uint8_t offset) {
    std::vector<std::uint8_t> frame(320 * 480);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i / 320 + i % 7 + offset);
    return frame;
  }

  FastClock clock_;
  FakeProcessing processing_;
  ScannerHandle scanner_ = nullptr;
};

}  // namespace sarn::csd200::testing_support
