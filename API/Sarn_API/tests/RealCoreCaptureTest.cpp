// Captures through the public API on the real core library, a real SarnSvc with the CSD200 plug-in and the
// simulated scanner, with the demo keys beside the library; sealed blocks are opened by openssl with the demo
// private keys. Skipped while the core has no capture session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ApiHarness.h"
#include "RealCore.h"
#include "Csd200Layout.h"
#include "ServiceProcess.h"
#include "platform/folders.h"
#include "processing/TemplateComparison.h"
#include "testkit/Openssl.h"

namespace sarn::api::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using service::testing::ServiceProcess;
using service::testing::ServiceSetup;

std::vector<std::uint8_t> Decoded(const char* text) {
  std::vector<std::uint8_t> bytes;
  processing::Base64Decode(text == nullptr ? "" : text, bytes);
  return bytes;
}

// The certificate's last valid day as "YYYYMMDD", from openssl's "notAfter" text.
std::string ExpiryDay(const fs::path& certificate) {
  std::tm end{};
  std::istringstream(testkit::EndDate(certificate)) >> std::get_time(&end, "%b %d %H:%M:%S %Y");
  char day[9] = {};
  std::strftime(day, sizeof day, "%Y%m%d", &end);
  return day;
}

bool StartsWith(const std::vector<std::uint8_t>& bytes, const std::string& start) {
  return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

class RealCoreCaptureTest : public RealCoreServiceTest {
 protected:
  // Starts the service and waits until it reports `state` for the scanner.
  void StartService(const std::vector<std::string>& environment, int state = 0) {
    ServiceSetup setup;
    setup.plugins = {};
    setup.callLog = false;
    setup.environment = environment;
    service_ = std::make_unique<ServiceProcess>(setup);
    const std::string failure = core::session::testing::StartCsd200Service(*service_, SARN_TEST_PLUGIN_FILE,
                                                                          SARN_TEST_DEVICE_LIBRARY, state);
    ASSERT_TRUE(failure.empty()) << failure;
    api_ = std::make_unique<ApiLibrary>(fs::path(SARN_TEST_API_LIBRARY));
    api_->IsGUIRequired(0);
  }

  static fs::path DemoKey(const char* name) { return fs::path(SARN_TEST_DEMO_KEY_DIR) / name; }

  std::unique_ptr<ApiLibrary> api_;
};

TEST_F(RealCoreCaptureTest, FeatureAndAccrualCaptures) {
  ASSERT_NO_FATAL_FAILURE(StartService({"CG4SIM_PRESENT=present", "CG4SIM_FINGER_DELAY_MS=100"}));
  ASSERT_EQ(api_->IsScannerConnected(), 0);
  api_->GetFeature("e2e", 2);
  ASSERT_EQ(api_->ErrorCode(), 0) << service_->LogText();
  EXPECT_TRUE(StartsWith(Decoded(api_->Feature()), "FMR"));
  EXPECT_GE(api_->NFIQValue(), 1);
  EXPECT_LE(api_->NFIQValue(), 5);
  EXPECT_STREQ(api_->SerialNumber(), "CSD200-SIM-0001");

  const fs::path images = fs::path(std::getenv("SARN_TEST_DIR")) / "images";
  fs::create_directories(images);
  api_->SaveImage(2);
  api_->LocalFilePath(images.c_str());
  api_->GetFeatureAccrual("e2e", 2);
  ASSERT_EQ(api_->ErrorCode(), 0) << service_->LogText();
  EXPECT_TRUE(StartsWith(Decoded(api_->StringImage()), "FIR"));
  const fs::path saved = api_->SavedImagePath();
  EXPECT_TRUE(fs::exists(saved)) << saved;
  EXPECT_EQ(saved.parent_path(), images) << "the image was not saved in the folder given";
}

TEST_F(RealCoreCaptureTest, UidaiAndNpciBlocksOpenWithTheDemoKeys) {
  ASSERT_NO_FATAL_FAILURE(StartService({"CG4SIM_PRESENT=present", "CG4SIM_FINGER_DELAY_MS=100"}));
  api_->GetFeatureUIDAIData(2);
  ASSERT_EQ(api_->ErrorCode(), 0) << service_->LogText();
  const auto sessionKey =
      testkit::RsaDecrypt(DemoKey("uidai_auth_stage.key"), testkit::Base64Decode(api_->UIDAIEncSessionKey()));
  ASSERT_EQ(sessionKey.size(), 32u);
  EXPECT_EQ(testkit::RsaDecrypt(DemoKey("partner.key"), testkit::Base64Decode(api_->CXSessionKey())), sessionKey);
  const auto pid = testkit::AesDecrypt(sessionKey, testkit::Base64Decode(api_->DataXML()));
  EXPECT_TRUE(StartsWith(pid, "<Pid"));
  EXPECT_STRNE(api_->HmacXML(), "");
  EXPECT_STRNE(api_->UIDAICertExpiryDate(), "");

  api_->GetFeatureNPCIData(2);
  ASSERT_EQ(api_->ErrorCode(), 0) << service_->LogText();
  EXPECT_STRNE(api_->DE63Data(), "");
  EXPECT_STRNE(api_->DE127PartialData(), "");
  EXPECT_EQ(testkit::RsaDecrypt(DemoKey("partner.key"), testkit::Base64Decode(api_->CXSessionKey())).size(), 32u);
}

// A certificate other than the demo one, given by path and by text (over a planted link): the session key opens
// with that certificate's private key, so the core sealed under what was given.
TEST_F(RealCoreCaptureTest, CertificateByPathAndByTextSealsUnderIt) {
  ASSERT_NO_FATAL_FAILURE(StartService({"CG4SIM_PRESENT=present", "CG4SIM_FINGER_DELAY_MS=50"}));
  const auto given = testkit::MakeRsaKeyPair("given-uidai");
  const auto temporary = platform::folders::TemporaryFolder();
  ASSERT_TRUE(temporary);
  const fs::path written = *temporary / "certContent.cer";
  const fs::path target = *temporary / "planted.txt";
  fs::remove_all(written);
  { std::ofstream(target) << "keep me"; }
  fs::create_symlink(target, written);
  const auto text = testkit::ReadBytes(given.certificate);
  const std::string certificateText(text.begin(), text.end());

  struct Case {
    const char* how;
    bool byText;
  } const cases[] = {{"by path", false}, {"by text", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    if (c.byText) {
      api_->UIDAICert(certificateText.c_str());
    } else {
      api_->UIDAICertFile(given.certificate.c_str());
    }
    api_->GetFeatureUIDAIData(2);
    ASSERT_EQ(api_->ErrorCode(), 0) << service_->LogText();
    EXPECT_EQ(testkit::RsaDecrypt(given.privateKey, testkit::Base64Decode(api_->UIDAIEncSessionKey())).size(), 32u);
    EXPECT_EQ(std::string(api_->UIDAICertExpiryDate()), ExpiryDay(given.certificate));
  }
  ASSERT_FALSE(fs::is_symlink(written));
  EXPECT_EQ(testkit::ReadBytes(written), text);
  struct stat info {};
  ASSERT_EQ(stat(written.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");

  // Without either, the demo certificate beside the library.
  api_->GetFeatureUIDAIData(2);
  ASSERT_EQ(api_->ErrorCode(), 0) << service_->LogText();
  EXPECT_EQ(
      testkit::RsaDecrypt(DemoKey("uidai_auth_stage.key"), testkit::Base64Decode(api_->UIDAIEncSessionKey())).size(),
      32u);
}

TEST_F(RealCoreCaptureTest, MalformedDemoIsTheCoresCode) {
  ASSERT_NO_FATAL_FAILURE(StartService({"CG4SIM_PRESENT=present", "CG4SIM_FINGER_DELAY_MS=50"}));
  api_->DemoXML("<Demo");
  api_->GetFeatureUIDAIData(2);
  EXPECT_EQ(api_->ErrorCode(), -610) << service_->LogText();
  EXPECT_STREQ(api_->DataXML(), "");
}

TEST_F(RealCoreCaptureTest, AbsentScannerIsReported) {
  ASSERT_NO_FATAL_FAILURE(StartService({"CG4SIM_PRESENT=absent"}, -851));
  EXPECT_EQ(api_->IsScannerConnected(), -851);
  api_->GetFeature("e2e", 2);
  EXPECT_EQ(api_->ErrorCode(), -851);
}

TEST_F(RealCoreCaptureTest, StopEndsACaptureWaitingForAFinger) {
  ASSERT_NO_FATAL_FAILURE(StartService({"CG4SIM_PRESENT=present", "CG4SIM_FINGER_DELAY_MS=-1"}));
  auto capture = std::async(std::launch::async, [this] { api_->GetFeature("e2e", 2); });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The stop is sticky for the capture call it finds, whichever phase that call is in.
  while (capture.wait_for(50ms) != std::future_status::ready && std::chrono::steady_clock::now() < deadline) {
    api_->StopCapture();
  }
  ASSERT_EQ(capture.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(api_->ErrorCode(), -907);
}

}  // namespace
}  // namespace sarn::api::testing
