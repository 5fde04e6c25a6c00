// The scanner's status and storage through the fake core: the one-call uses of the core, the codes without a
// core, and the bounded copies of what the core returns.
#include <cstring>
#include <string>

#include "FakeCoreTest.h"

namespace sarn::api::testing {
namespace {

using fakecore::CurrentScript;

class UtilitiesTest : public FakeCoreTest {};

TEST_F(UtilitiesTest, WithoutCoreEveryUtilityReportsIt) {
  for (const CoreKind core : {CoreKind::kNone, CoreKind::kWithoutStorage}) {
    ApiLibrary api(core);
    EXPECT_EQ(api.IsScannerConnected(), -1);
    EXPECT_STREQ(api.GetScannerName(), "");
    EXPECT_EQ(api.WriteDataToScannerMemory("text", 1), SARN_SCANNER_NO_CORE);
    EXPECT_EQ(api.ReadDataFromScanner(1), SARN_SCANNER_NO_CORE);
    EXPECT_EQ(api.GetReadDataSize(), -1);
    EXPECT_EQ(api.DeleteDataFromScanner(), SARN_SCANNER_NO_CORE);
  }
}

TEST_F(UtilitiesTest, BadStorageArgumentsNeverReachTheCore) {
  ApiLibrary api;
  EXPECT_EQ(api.WriteDataToScannerMemory("", 1), SARN_SCANNER_BAD_ARGUMENT);
  EXPECT_EQ(api.WriteDataToScannerMemory(nullptr, 1), SARN_SCANNER_BAD_ARGUMENT);
  EXPECT_EQ(api.WriteDataToScannerMemory("text", -1), SARN_SCANNER_BAD_ARGUMENT);
  EXPECT_FALSE(Called("load"));
}

TEST_F(UtilitiesTest, ConnectedCheckReportsTheStateAndSensorName) {
  struct Case {
    int state;
    const char* name;
  } const cases[] = {{0, "Sensor A"}, {-851, ""}, {-856, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    CurrentScript().status.connectionState = c.state;
    std::strcpy(CurrentScript().status.dbSensorName, c.name);
    ApiLibrary api;
    EXPECT_EQ(api.IsScannerConnected(), c.state);
    EXPECT_STREQ(api.GetScannerName(), c.name);
  }
}

TEST_F(UtilitiesTest, UnterminatedSensorNameIsCutTo1023Bytes) {
  std::memset(CurrentScript().status.dbSensorName, 'n', sizeof CurrentScript().status.dbSensorName);
  ApiLibrary api;
  EXPECT_EQ(api.IsScannerConnected(), 0);
  EXPECT_EQ(std::string(api.GetScannerName()), std::string(1023, 'n'));
}

TEST_F(UtilitiesTest, OneCallUseMakesAndReleasesItsOwnInstance) {
  ApiLibrary api;
  EXPECT_EQ(api.IsScannerConnected(), 0);
  const std::vector<std::string> expected{"load", "CreateCoreInstance -> 1", "SetCoreLogger 1 0",
                                          "GetConnectedDevice 1", "ReleaseCoreInstance 1", "unload"};
  EXPECT_EQ(fakecore::Calls(), expected);
}

TEST_F(UtilitiesTest, AfterACaptureTheUtilitiesUseItsInstance) {
  ApiLibrary api;
  api.GetFeature("u", 1);
  fakecore::ClearCalls();
  EXPECT_EQ(api.WriteDataToScannerMemory("hello", 3), 0);
  EXPECT_EQ(fakecore::Calls(), std::vector<std::string>{"WriteDataToScanner 1 5 3"});
}

TEST_F(UtilitiesTest, WriteReadDelete) {
  ApiLibrary api;
  EXPECT_EQ(api.WriteDataToScannerMemory("stored words", 4), 0);
  EXPECT_EQ(api.ReadDataFromScanner(4), 0);
  EXPECT_STREQ(api.GetReadData(), "stored words");
  EXPECT_EQ(api.GetReadDataSize(), 12);
  EXPECT_EQ(api.DeleteDataFromScanner(), 0);
  EXPECT_TRUE(Called("DeleteDataFromScanner"));
}

TEST_F(UtilitiesTest, FailedReadLeavesNothing) {
  ApiLibrary api;
  ASSERT_EQ(api.ReadDataFromScanner(4), 0);
  CurrentScript().readResult = -859;
  EXPECT_EQ(api.ReadDataFromScanner(4), -859);
  EXPECT_STREQ(api.GetReadData(), "");
  EXPECT_EQ(api.GetReadDataSize(), -1);
}

TEST_F(UtilitiesTest, StorageCodesOfTheCorePassThrough) {
  CurrentScript().writeResult = -862;
  CurrentScript().deleteResult = -856;
  ApiLibrary api;
  EXPECT_EQ(api.WriteDataToScannerMemory(std::string(50000, 'x').c_str(), 1), -862);
  EXPECT_EQ(api.DeleteDataFromScanner(), -856);
}

}  // namespace
}  // namespace sarn::api::testing
