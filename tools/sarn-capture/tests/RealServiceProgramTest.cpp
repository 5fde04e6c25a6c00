// sarn-capture per mode on the real core library against a real SarnSvc with the CSD200 plug-in and the simulated
// scanner: what it prints and its exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Csd200Layout.h"
#include "RunProgram.h"
#include "ServiceProcess.h"

namespace sarn::api::testing {
namespace {

namespace fs = std::filesystem;
using service::testing::ServiceProcess;

CommandRun RunCapture(const std::string& arguments) {
  return RunCommandLine(std::string("'") + SARN_TEST_CAPTURE_PROGRAM + "' " + arguments);
}

class RealServiceProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = std::make_unique<ServiceProcess>(core::session::testing::Csd200Setup(7, 100));
    const std::string failure =
        core::session::testing::StartCsd200Service(*service_, SARN_TEST_PLUGIN_FILE, SARN_TEST_DEVICE_LIBRARY);
    ASSERT_TRUE(failure.empty()) << failure;
  }
  void TearDown() override {
    if (service_ && service_->Running()) {
      EXPECT_EQ(service_->Stop(), 0);
    }
  }
  std::unique_ptr<ServiceProcess> service_;
};

struct ModeCase {
  const char* name;
  std::string arguments;
  int exitStatus;
  std::vector<std::string> lines;  // each must appear in the output
};

TEST_F(RealServiceProgramTest, EachModePrintsItsResults) {
  const fs::path saved = fs::path(std::getenv("SARN_TEST_DIR")) / "saved";
  fs::create_directories(saved);
  // "FMR\0 20\0", "FIR\0010\0" and the start of a sealed key's Base64 are what a real capture brings.
  const std::vector<std::string> scanner{"ScannerState: 0", "ScannerStateMessage: Success"};
  const ModeCase cases[] = {
      {"default uidai", "", 0,
       {"Capture: finger 2", "ErrorCode: 0", "Message: Success", "SerialNumber: CSD200-SIM-0001",
        "TerminalID: public", "(344 characters)", "HmacXML: ", "UIDAICertExpiryDate: 20"}},
      {"feature", "--mode feature --user alice --finger 7", 0, {"Capture: finger 7", "Feature: Rk1SACAy"}},
      {"accrual", "--mode accrual --save png --folder '" + saved.string() + "'", 0,
       {"StringImage: RklSADAx", "SavedImagePath: " + saved.string() + "/"}},
      {"encrypted", "--mode encrypted --session-id S1 --time-stamp T1", 0, {"ErrorCode: 0", "Feature: "}},
      {"encrypted without session", "--mode encrypted", 1, {"ErrorCode: -504", "Message: Session ID is Empty"}},
      {"npci", "--mode npci", 0, {"ErrorCode: 0", "DE63Data: ", "DE127PartialData: ", "CXSessionKey: "}},
      {"best finger", "--mode bfd --finger 2", 0,
       {"BFDCaptureStatus: 0", "FormBFDXML", "ErrorCode: 0", "DataXML: "}},
      {"two finger", "--mode tfa --finger 2", 0, {"Capture: finger 2, attempt 1", "ErrorCode: 0", "DataXML: "}},
      {"status only", "--status", 0, {"ScannerState: 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun run = RunCapture(c.arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output << service_->LogText();
    std::vector<std::string> expected = scanner;
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    for (const auto& line : expected) {
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
  }
}

TEST_F(RealServiceProgramTest, StoppedServiceFailsTheStatusCheck) {
  ASSERT_EQ(service_->Stop(), 0);
  const CommandRun run = RunCapture("--status");
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("ScannerState: -856"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sarn::api::testing
