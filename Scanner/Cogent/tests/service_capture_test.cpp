// The whole capture road: a real SarnSvc with the built CSD200 plug-in in its "QVScnr" folder, the plug-in's
// device library two levels above it in "lib", the simulated scanner set up through its variables, and the
// core's pipe client asking for the status and the captures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "RawClient.h"
#include "ServiceProcess.h"
#include "ServiceTest.h"
#include "protocol/PipeCodec.h"
#include "TemplateChecks.h"
#include "fpgen/fpgen.h"
#include "pipe/PipeClient.h"
#include "processing/TemplateComparison.h"
#include "scanner/ScannerPluginApi.h"

namespace sarn::csd200 {
namespace {

namespace fs = std::filesystem;
using service::testing::ServiceProcess;
using service::testing::ServiceSetup;

constexpr std::uint64_t kSeed = 7;
constexpr int kWidth = 320;
constexpr int kHeight = 480;

// The layout of an installed kit: <root>/<bin>/SarnSvc, <root>/<bin>/QVScnr/<plug-in>, <root>/lib/<device>.
class ServiceWithTheCsd200 : public testing::Test {
 protected:
  void SetUp() override {
    ServiceSetup setup;
    setup.plugins = {};
    setup.callLog = false;
    setup.environment = {"CG4SIM_PRESENT=present", "CG4SIM_SEED=" + std::to_string(kSeed),
                         "CG4SIM_FINGER_DELAY_MS=" + std::to_string(FingerDelayMs())};
    service_ = std::make_unique<ServiceProcess>(setup);
    if (const auto control = ControlFile()) {
      SetPresence("present");
      service_ = nullptr;
      setup.environment.push_back("CG4SIM_CONTROL_FILE=" + control->string());
      service_ = std::make_unique<ServiceProcess>(setup);
    }
    const fs::path plugin = SARN_TEST_PLUGIN_FILE;
    fs::copy_file(plugin, service_->PluginFolder() / plugin.filename());
    const fs::path lib = service_->Folder().parent_path() / "lib";
    fs::create_directories(lib);
    fs::copy_file(SARN_TEST_DEVICE_LIBRARY, lib / fs::path(SARN_TEST_DEVICE_LIBRARY).filename(),
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(service_->Start()) << service_->LogText();
    setenv("FPSCANNER_SOCKET", service_->Socket().c_str(), 1);
    ASSERT_TRUE(service_->WaitForState(0)) << service_->LogText();
  }
  void TearDown() override {
    if (service_ && service_->Running()) {
      EXPECT_EQ(service_->Stop(), 0) << "the service did not end cleanly";
    }
  }

  virtual int FingerDelayMs() const { return 100; }
  // A file that plugs the simulated scanner in and out, or none.
  virtual std::optional<fs::path> ControlFile() const { return std::nullopt; }
  void SetPresence(const std::string& presence) const {
    const fs::path next = ControlFile()->string() + ".next";
    { std::ofstream(next) << presence; }
    fs::rename(next, *ControlFile());
  }

  // One "SCNCAPIMG" through the core's client; the reply it copied.
  std::unique_ptr<protocol::ImageReply> Capture() {
    EXPECT_EQ(core::pipe::ConnectToService("SCNCAPIMG"), 0);
    auto reply = std::make_unique<protocol::ImageReply>();
    core::pipe::ImageCopy(*reply);
    return reply;
  }

  static std::vector<std::uint8_t> Impression(int impression) {
    fpgen::ImpressionRequest request;
    request.impression = impression;
    const auto rendered = fpgen::Finger::Make(kSeed).Render(request);
    EXPECT_TRUE(rendered.ok());
    return rendered.ok() ? rendered.value().image().pixels : std::vector<std::uint8_t>{};
  }

  static std::span<const std::uint8_t> Pixels(const protocol::ImageReply& reply) {
    return std::span<const std::uint8_t>(reply.image).first(static_cast<std::size_t>(kWidth * kHeight));
  }
  static std::span<const std::uint8_t> Template(const protocol::ImageReply& reply) {
    const auto size = static_cast<std::size_t>(std::clamp(reply.isoTemplateSize, 0, 1024));
    return std::span<const std::uint8_t>(reply.isoTemplate).first(size);
  }

  std::unique_ptr<ServiceProcess> service_;
};

TEST_F(ServiceWithTheCsd200, StatusNamesTheScanner) {
  const ScannerStatusReply status = core::pipe::GetConnectedDevice();
  EXPECT_EQ(status.connectionState, 0);
  EXPECT_EQ(status.scannerKind, kScannerKindCsd200);
  EXPECT_STREQ(status.serialNumber, "CSD200-SIM-0001");
  EXPECT_STREQ(status.make, "Cogent");
  EXPECT_STREQ(status.model, "CSD200");
  EXPECT_EQ(status.vendorId, 7717);
  EXPECT_EQ(status.deviceId, 2140);
}

TEST_F(ServiceWithTheCsd200, CaptureBringsTheServedImpressionAndItsTemplate) {
  const auto reply = Capture();
  ASSERT_EQ(reply->status, 0) << service_->LogText();
  EXPECT_EQ(reply->width, kWidth);
  EXPECT_EQ(reply->height, kHeight);
  EXPECT_EQ(reply->horizontalResolution, 500.0f);
  EXPECT_EQ(reply->verticalResolution, 500.0f);
  const auto pixels = Pixels(*reply);
  EXPECT_TRUE(std::ranges::equal(pixels, Impression(0)));
  testing_support::ExpectLibraryTemplate(Template(*reply), pixels, kWidth, kHeight);
}

TEST_F(ServiceWithTheCsd200, TwoImpressionsOfTheFingerMatch) {
  const auto first = Capture();
  const auto second = Capture();
  ASSERT_EQ(first->status, 0);
  ASSERT_EQ(second->status, 0);
  EXPECT_TRUE(std::ranges::equal(Pixels(*second), Impression(1)));
  const auto a = Template(*first);
  const auto b = Template(*second);
  const int score = GetScore(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  EXPECT_GE(score, kDefaultFmrSecurityThreshold);
}

// Unplugged during a capture that waits for a finger: the capture ends within a second with "no scanner", the
// status says so at once, and the next capture is answered within two seconds of the unplug.
class UnpluggedCsd200 : public ServiceWithTheCsd200 {
 protected:
  int FingerDelayMs() const override { return -1; }
  std::optional<fs::path> ControlFile() const override {
    return fs::path(std::getenv("SARN_TEST_DIR")) / "presence";
  }
};

TEST_F(UnpluggedCsd200, EndsTheCaptureWithNoScanner) {
  using Clock = std::chrono::steady_clock;
  service::testing::RawClient capture(service_->Socket());
  ASSERT_TRUE(capture.SendWord("SCNCAPIMG"));
  ASSERT_TRUE(service::testing::WaitUntil(
      [&] { return service_->LogText().find("StartImageCaptureProcess call...") != std::string::npos; }));
  const auto unplugged = Clock::now();
  SetPresence("absent");
  const auto bytes = capture.Receive();
  EXPECT_LT(Clock::now() - unplugged, std::chrono::seconds(1));
  ASSERT_TRUE(bytes.has_value());
  auto reply = std::make_unique<protocol::ImageReply>();
  ASSERT_TRUE(protocol::DecodeImageReply(*bytes, *reply));
  EXPECT_EQ(reply->status, protocol::kNoScanner);
  EXPECT_EQ(core::pipe::GetConnectedDevice().connectionState, protocol::kNoScanner);
  const auto next = Capture();
  EXPECT_LT(Clock::now() - unplugged, std::chrono::seconds(2));
  EXPECT_NE(next->status, 0);
}

}  // namespace
}  // namespace sarn::csd200
