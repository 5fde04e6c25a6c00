// The core library's scanner exports, loaded from libQVCore.so, against a real SarnSvc and the scripted plug-in.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ServiceTest.h"
#include "pipe/CoreScannerExports.h"
#include "pipe/PipeClient.h"
#include "platform/module.h"

namespace sarn::core::pipe {
namespace {

using namespace protocol;
using service::testing::kReadyScanner;
using service::testing::ServiceSetup;

// The four exports of the built library, bound by name as the public API binds them.
struct CoreLibrary {
  CoreLibrary() {
    std::string error;
    module = platform::module::Module::Open(SARN_TEST_CORE_LIBRARY, error);
    EXPECT_TRUE(module.IsOpen()) << error;
    getConnectedDevice = module.Function<decltype(&::GetConnectedDevice)>("GetConnectedDevice", error);
    write = module.Function<decltype(&::WriteDataToScanner)>("WriteDataToScanner", error);
    read = module.Function<decltype(&::ReadDataFromScanner)>("ReadDataFromScanner", error);
    remove = module.Function<decltype(&::DeleteDataFromScanner)>("DeleteDataFromScanner", error);
  }
  platform::module::Module module;
  decltype(&::GetConnectedDevice) getConnectedDevice = nullptr;
  decltype(&::WriteDataToScanner) write = nullptr;
  decltype(&::ReadDataFromScanner) read = nullptr;
  decltype(&::DeleteDataFromScanner) remove = nullptr;
};

class CoreExportsTest : public service::testing::ServiceTest {
 protected:
  void Use(const std::filesystem::path& socket) { setenv("FPSCANNER_SOCKET", socket.c_str(), 1); }
  void StartFor(const std::string& script, bool waitReady = true) {
    ServiceSetup setup;
    setup.script = script;
    StartService(setup, waitReady);
    Use(Socket());
  }
  CoreLibrary core;
  std::vector<char> buffer = std::vector<char>(kStorageDataBytes, '#');
};

TEST_F(CoreExportsTest, StatusOfAnActiveScanner) {
  StartFor(kReadyScanner);
  const ScannerStatusReply status = core.getConnectedDevice(nullptr);
  EXPECT_EQ(status.connectionState, 0);
  EXPECT_EQ(status.scannerKind, 0);
  EXPECT_STREQ(status.serialNumber, "SN-77");
  EXPECT_STREQ(status.model, "Script1");
  EXPECT_STREQ(status.dbSensorName, "SENSOR-A");
}

TEST_F(CoreExportsTest, StatusBeforeAnyScanner) {
  StartFor("present=0\n", false);
  const ScannerStatusReply status = core.getConnectedDevice(nullptr);
  EXPECT_EQ(status.connectionState, kNoScanner);
  EXPECT_EQ(status.scannerKind, -1);
}

TEST_F(CoreExportsTest, WriteResults) {
  StartFor(kReadyScanner);
  EXPECT_EQ(core.write(nullptr, "hello", 5, 1), 0);
  service_->SetScript(kReadyScanner + "write=46\n");
  EXPECT_EQ(core.write(nullptr, "hello", 5, 1), kStorageFull);
  EXPECT_EQ(core.write(nullptr, "", 0, 1), -1);  // the service answers nothing
  EXPECT_EQ(core.write(nullptr, nullptr, 5, 1), 0);
  EXPECT_EQ(Calls().Count("WriteData"), 2);
}

TEST_F(CoreExportsTest, WriteOutsideTheLimitsIsRefusedBeforeAnythingIsSent) {
  Use(service::testing::FreshFolder("none") / "FPScanner");  // no service: anything sent would give -856
  const std::string longest(49999, 'a');
  const std::string tooLong(50000, 'a');
  EXPECT_EQ(core.write(nullptr, "hello", 50001, 1), kRequestRefused);
  EXPECT_EQ(core.write(nullptr, "hello", -1, 1), kRequestRefused);
  EXPECT_EQ(core.write(nullptr, "hello", 4, 1), kRequestRefused);
  EXPECT_EQ(core.write(nullptr, tooLong.c_str(), 50000, 1), kRequestRefused);
  EXPECT_EQ(core.write(nullptr, longest.c_str(), 50000, 1), kPipeOpenFailed);
}

TEST_F(CoreExportsTest, ReadDeliversTheStoredText) {
  StartFor(kReadyScanner + "read_text=stored\n");
  int size = 0;
  EXPECT_EQ(core.read(nullptr, buffer.data(), &size, 4), 0);
  EXPECT_STREQ(buffer.data(), "stored");
  EXPECT_EQ(size, 6);
}

TEST_F(CoreExportsTest, ReadOfNothingLeavesTheBufferAlone) {
  StartFor(kReadyScanner);
  int size = 77;
  EXPECT_EQ(core.read(nullptr, buffer.data(), &size, 4), 0);
  EXPECT_EQ(size, 77);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(core.read(nullptr, buffer.data(), &size, 0), 0);  // no identifier: nothing sent
  EXPECT_EQ(Calls().Count("ReadData"), 1);
  EXPECT_EQ(core.read(nullptr, nullptr, &size, 4), kRequestRefused);
  EXPECT_EQ(core.read(nullptr, buffer.data(), nullptr, 4), kRequestRefused);
}

TEST_F(CoreExportsTest, StorageWithoutScanner) {
  StartFor("present=0\n", false);
  int size = 77;
  EXPECT_EQ(core.read(nullptr, buffer.data(), &size, 4), kNoScanner);
  EXPECT_EQ(size, 77);
  EXPECT_EQ(core.remove(nullptr), kNoScanner);
  EXPECT_EQ(core.write(nullptr, "x", 1, 1), kNoScanner);
}

TEST_F(CoreExportsTest, DeleteMapsThePluginResult) {
  StartFor(kReadyScanner + "delete=1005\n");
  EXPECT_EQ(core.remove(nullptr), kNoScanner);
}

TEST_F(CoreExportsTest, EveryCallFailsAtOnceWithoutAService) {
  Use(service::testing::FreshFolder("none") / "FPScanner");
  const ScannerStatusReply status = core.getConnectedDevice(nullptr);
  EXPECT_EQ(status.connectionState, kPipeOpenFailed);
  EXPECT_EQ(core.write(nullptr, "x", 1, 1), kPipeOpenFailed);
  int size = 77;
  EXPECT_EQ(core.read(nullptr, buffer.data(), &size, 4), kPipeOpenFailed);
  EXPECT_EQ(core.remove(nullptr), kPipeOpenFailed);
}

TEST_F(CoreExportsTest, CaptureAndStopThroughTheClient) {
  StartFor(kReadyScanner);
  EXPECT_EQ(ConnectToService("SCNCAPIMG"), 0);
  auto image = std::make_unique<ImageReply>();
  ImageCopy(*image);
  EXPECT_EQ(image->status, 0);
  EXPECT_EQ(image->width, 400);
  EXPECT_EQ(image->isoTemplateSize, 1024);
  EXPECT_EQ(ConnectToServiceStop("SCNSTOPSCN"), 0);  // "SCNCAPNOTST" counts as an answer
  EXPECT_EQ(ConnectToServiceStop("SCNOTHER"), -1);
}

}  // namespace
}  // namespace sarn::core::pipe
