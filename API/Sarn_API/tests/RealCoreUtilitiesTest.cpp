// The scanner's status and storage through the public API on the real core library and a real SarnSvc with the
// scripted plug-in (the CSD200 stores nothing and names no sensor).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ApiHarness.h"
#include "RealCore.h"
#include "ServiceProcess.h"

namespace sarn::api::testing {
namespace {

namespace fs = std::filesystem;
using service::testing::ServiceProcess;
using service::testing::ServiceSetup;

class RealCoreUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RealCoreCaptures()) GTEST_SKIP() << "the core library beside the public API has no capture session yet";
  }
  void TearDown() override {
    if (service_ && service_->Running()) {
      EXPECT_EQ(service_->Stop(), 0);
    }
  }
  // Starts the service on `script` and waits until it reports `state` for the scanner.
  void StartService(const std::string& script, int state) {
    ServiceSetup setup;
    setup.script = script;
    service_ = std::make_unique<ServiceProcess>(setup);
    ASSERT_TRUE(service_->Start()) << service_->LogText();
    setenv("FPSCANNER_SOCKET", service_->Socket().c_str(), 1);
    ASSERT_TRUE(service_->WaitForState(state)) << service_->LogText();
  }
  static std::unique_ptr<ApiLibrary> BuiltApi() {
    return std::make_unique<ApiLibrary>(fs::path(SARN_TEST_API_LIBRARY));
  }

  std::unique_ptr<ServiceProcess> service_;
};

TEST_F(RealCoreUtilitiesTest, ConnectedCheckReportsTheStateAndSensorName) {
  struct Case {
    const char* name;
    std::string script;
    int state;
    std::string sensor;
  } const cases[] = {
      {"named sensor", "sensor=Scripted sensor\n", 0, "Scripted sensor"},
      {"no sensor name", "", 0, ""},
      {"no scanner", "present=0\nsensor=Scripted sensor\n", -851, ""},
      {"unterminated 1024-byte name", "sensor=" + std::string(1024, 'n') + "\n", 0, std::string(1023, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartService(c.script, c.state));
    auto api = BuiltApi();
    EXPECT_EQ(api->IsScannerConnected(), c.state) << service_->LogText();
    EXPECT_EQ(std::string(api->GetScannerName()), c.sensor);
    api.reset();
    EXPECT_EQ(service_->Stop(), 0);
  }
}

TEST_F(RealCoreUtilitiesTest, WithoutCoreOrServiceTheCodesSayWhich) {
  ASSERT_NO_FATAL_FAILURE(StartService("sensor=Scripted sensor\n", 0));
  {
    ApiLibrary withoutCore(CoreKind::kNone);
    EXPECT_EQ(withoutCore.IsScannerConnected(), -1);
    EXPECT_STREQ(withoutCore.GetScannerName(), "");
    EXPECT_EQ(withoutCore.ReadDataFromScanner(1), SARN_SCANNER_NO_CORE);
  }
  const fs::path absent = fs::path(std::getenv("SARN_TEST_DIR")) / "no-service" / "FPScanner";
  setenv("FPSCANNER_SOCKET", absent.c_str(), 1);
  auto api = BuiltApi();
  EXPECT_EQ(api->IsScannerConnected(), -856);
  EXPECT_STREQ(api->GetScannerName(), "");
}

TEST_F(RealCoreUtilitiesTest, WriteReadDeleteReachThePlugin) {
  ASSERT_NO_FATAL_FAILURE(StartService("read_text=stored words\n", 0));
  auto api = BuiltApi();
  EXPECT_EQ(api->WriteDataToScannerMemory("stored words", 4), 0) << service_->LogText();
  EXPECT_EQ(api->ReadDataFromScanner(4), 0) << service_->LogText();
  EXPECT_STREQ(api->GetReadData(), "stored words");
  EXPECT_EQ(api->GetReadDataSize(), 12);
  EXPECT_EQ(api->DeleteDataFromScanner(), 0) << service_->LogText();
  std::string calls;
  {
    std::ifstream in(service_->CallLogPath());
    calls.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const char* call : {"WriteData", "ReadData", "DeleteScannerStorage"}) {
    EXPECT_NE(calls.find(call), std::string::npos) << call << " did not reach the plug-in:\n" << calls;
  }
}

}  // namespace
}  // namespace sarn::api::testing
