// The best-finger and two-finger stores on the real core, with the simulated scanner serving synthetic fingers in
// a given order: which captures are kept, refused or replaced, and the sealed blocks they make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApiHarness.h"
#include "Csd200Layout.h"
#include "RealCore.h"
#include "ServiceProcess.h"
#include "fpgen/fpgen.h"
#include "fpgen/image_io.h"
#include "testkit/Openssl.h"

namespace sarn::api::testing {
namespace {

namespace fs = std::filesystem;
using service::testing::ServiceProcess;

// Impression `impression` of synthetic finger `seed` as a PGM file in the test's folder.
fs::path ImpressionFile(int seed, int impression) {
  fpgen::ImpressionRequest request;
  request.impression = impression;
  const auto rendered = fpgen::Finger::Make(static_cast<std::uint64_t>(seed)).Render(request);
  EXPECT_TRUE(rendered.ok());
  const fs::path file = fs::path(std::getenv("SARN_TEST_DIR")) /
                        ("finger-" + std::to_string(seed) + "-" + std::to_string(impression) + ".pgm");
  if (rendered.ok()) {
    EXPECT_FALSE(fpgen::WriteFilesAtomically({{file, fpgen::EncodePgm(rendered.value().image())}}).has_value());
  }
  return file;
}

struct Served {
  int seed;
  int impression;
};

class RealCoreStoresTest : public RealCoreServiceTest {
 protected:
  // A service whose scanner serves `served` in turn, one image per capture.
  void StartServing(const std::vector<Served>& served) {
    std::string images;
    for (const auto& s : served) images += (images.empty() ? "" : ":") + ImpressionFile(s.seed, s.impression).string();
    auto setup = core::session::testing::Csd200Setup(1, 50);
    setup.environment.push_back("CG4SIM_IMAGES=" + images);
    service_ = std::make_unique<ServiceProcess>(setup);
    const std::string failure =
        core::session::testing::StartCsd200Service(*service_, SARN_TEST_PLUGIN_FILE, SARN_TEST_DEVICE_LIBRARY);
    ASSERT_TRUE(failure.empty()) << failure;
    api_ = std::make_unique<ApiLibrary>(fs::path(SARN_TEST_API_LIBRARY));
    api_->IsGUIRequired(0);
  }
  // The sealed data block of the last capture, opened with the demo private keys.
  std::vector<std::uint8_t> OpenedPid() const {
    const fs::path keys = SARN_TEST_DEMO_KEY_DIR;
    const auto sessionKey =
        testkit::RsaDecrypt(keys / "uidai_auth_stage.key", testkit::Base64Decode(api_->UIDAIEncSessionKey()));
    EXPECT_EQ(sessionKey.size(), 32u);
    if (sessionKey.size() != 32u) return {};
    return testkit::AesDecrypt(sessionKey, testkit::Base64Decode(api_->DataXML()));
  }

  std::unique_ptr<ApiLibrary> api_;
};

bool StartsWith(const std::vector<std::uint8_t>& bytes, const std::string& start) {
  return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

TEST_F(RealCoreStoresTest, BestFingerKeepsRefusesAndReplacesRealCaptures) {
  // Fingers A (seed 11), B (7) and C (1); a best-finger capture takes three impressions of one finger.
  ASSERT_NO_FATAL_FAILURE(StartServing({{11, 1}, {11, 2}, {11, 3}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6},
                                        {11, 4}, {11, 5}, {11, 6}, {1, 1}, {1, 2}, {1, 3}}));
  struct Step {
    const char* what;
    int finger;
    int errorCode;
    int captureStatus;
  } const steps[] = {
      {"finger 2 from A is kept", 2, 0, 0},
      {"finger 7 from B is kept", 7, 0, 0},
      {"finger 4 from B matches 7", 4, -512, -1},
      {"finger 2 again from A replaces it", 2, 1, 0},
      {"finger 2 from C does not match", 2, -510, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    api_->GetFeatureBFDData(step.finger);
    EXPECT_EQ(api_->ErrorCode(), step.errorCode) << service_->LogText();
    EXPECT_EQ(api_->BFDCaptureStatus(), step.captureStatus);
  }
  const std::string before = api_->DataXML();
  // The block of fingers 2 (A's second capture) and 7; the code stays the last capture's.
  api_->FormBFDXML();
  EXPECT_EQ(api_->ErrorCode(), -510);
  EXPECT_NE(api_->DataXML(), before);
  const auto opened = OpenedPid();
  const std::string block(opened.begin(), opened.end());
  EXPECT_TRUE(block.starts_with("<Rbd")) << block;
  EXPECT_NE(block.find("pos=\"RIGHT_INDEX\""), std::string::npos) << block;
  EXPECT_NE(block.find("pos=\"LEFT_INDEX\""), std::string::npos) << block;
  std::size_t entries = 0;
  for (auto at = block.find("<Bio "); at != std::string::npos; at = block.find("<Bio ", at + 1)) ++entries;
  EXPECT_EQ(entries, 2u) << block;
}

TEST_F(RealCoreStoresTest, TwoFingerAttemptsRefuseTheSameFingerAgain) {
  ASSERT_NO_FATAL_FAILURE(StartServing({{11, 1}, {11, 2}, {12, 1}}));
  struct Step {
    const char* what;
    int finger;
    int attempt;
    int errorCode;
  } const steps[] = {
      {"attempt 1 from A", 2, 1, 0},
      {"attempt 2 from A again", 7, 2, -514},
      {"attempt 2 from B", 7, 2, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    api_->GetFeatureTFAData(step.finger, step.attempt);
    EXPECT_EQ(api_->ErrorCode(), step.errorCode) << service_->LogText();
    if (step.errorCode == 0) {
      EXPECT_TRUE(StartsWith(OpenedPid(), "<Pid"));
    } else {
      EXPECT_STREQ(api_->DataXML(), "");
    }
  }
}

}  // namespace
}  // namespace sarn::api::testing
