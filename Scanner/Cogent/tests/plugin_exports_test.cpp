// The plug-in's exports that return values, the null handle, the device record and the log switch.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "PluginFixture.h"

namespace sarn::csd200 {
namespace {

using testing_support::PluginTest;

TEST_F(PluginTest, GettersReportZerosBeforeAnyCapture) {
  std::vector<std::uint8_t> buffer(16, 0xAB);
  EXPECT_EQ(GetScannerImageData(scanner_, buffer.data()), buffer.data());
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0xAB));
  EXPECT_EQ(GetScannerISOTemplate(scanner_, buffer.data()), buffer.data());
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0xAB));
  ExpectNothingStored();
  EXPECT_EQ(GetCaptureStatus(scanner_), 0);
  EXPECT_EQ(GetScannerInvokeStatus(scanner_), 0);
  EXPECT_EQ(GetScannerImageHorizontalResolution(scanner_), 0.0f);
}

TEST_F(PluginTest, NullBuffersGiveNull) {
  EXPECT_EQ(GetScannerImageData(scanner_, nullptr), nullptr);
  EXPECT_EQ(GetScannerISOTemplate(scanner_, nullptr), nullptr);
}

TEST_F(PluginTest, ExportsThatOnlyReturnAValue) {
  EXPECT_EQ(GetConnectedScanner(scanner_), 0);
  EXPECT_EQ(IsCalibrationCompleted(), 0);
  EXPECT_EQ(StopImageCaptureProcess(scanner_), 0);
  EXPECT_EQ(SetScannerCalibrationCount(scanner_, 5), 5);
  EXPECT_EQ(WriteData(scanner_, "text", 4, 1), 0);
  EXPECT_EQ(DeleteScannerStorage(scanner_), 0);
  char name[8] = "keep";
  int size = -1;
  EXPECT_EQ(ReadData(scanner_, name, &size, 1), 0);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(GetDBSensorName(scanner_, name, &size), 0);
  EXPECT_STREQ(name, "keep");
  EXPECT_EQ(size, -1);
  SetTimeout(scanner_, 1);
}

struct PresenceCase {
  int32_t presence;
  int expected;
};

class Presence : public PluginTest, public testing::WithParamInterface<PresenceCase> {};

TEST_P(Presence, IsReportedBeforeInitialisation) {
  cg4sim_SetPresence(GetParam().presence);
  EXPECT_EQ(IsScannerConnected(scanner_), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Presence,
                         testing::Values(PresenceCase{CG4SIM_PRESENT, 0}, PresenceCase{CG4SIM_ABSENT, -1},
                                         PresenceCase{CG4SIM_QUERY_FAILS, -200}));

using HandleCall = std::function<int(ScannerHandle)>;

struct NullHandleCase {
  const char* name;
  HandleCall call;
};

class NullHandle : public PluginTest, public testing::WithParamInterface<NullHandleCase> {};

TEST_P(NullHandle, GivesMinusOne) {
  EXPECT_EQ(GetParam().call(nullptr), -1);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, NullHandle,
    testing::Values(NullHandleCase{"initialise", [](ScannerHandle h) { return InitializeScanner(h); }},
                    NullHandleCase{"finalise", [](ScannerHandle h) { return FinalizeScanner(h); }},
                    NullHandleCase{"stop", [](ScannerHandle h) { return StopScannerProcess(h); }},
                    NullHandleCase{"capture", [](ScannerHandle h) { return StartImageCaptureProcess(h); }},
                    NullHandleCase{"preview", [](ScannerHandle h) { return StartImageCaptureProcessPreview(h); }},
                    NullHandleCase{"invokeStatus", [](ScannerHandle h) { return GetScannerInvokeStatus(h); }},
                    NullHandleCase{"calibrationCount", [](ScannerHandle h) { return SetScannerCalibrationCount(h, 5); }},
                    NullHandleCase{"connected", [](ScannerHandle h) { return IsScannerConnected(h); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginTest, NullHandleGivesZeroResolutionsAndTheEmptyDeviceRecord) {
  Initialise();
  CaptureFinger();
  GetDeviceInformation(scanner_);
  EXPECT_EQ(GetScannerImageHorizontalResolution(nullptr), 0.0f);
  EXPECT_EQ(GetScannerImageVerticalResolution(nullptr), 0.0f);
  const ScannerDeviceInfo info = GetDeviceInformation(nullptr);
  EXPECT_EQ(info.serialNumber[0], '\0');
  EXPECT_EQ(info.model[0], '\0');
  EXPECT_EQ(info.vendorId, 7717);
  EXPECT_EQ(info.deviceId, 2140);
  ReleaseScannerInstance(nullptr);
  SetLogger(nullptr, 1);
}

TEST_F(PluginTest, DeviceInformationBeforeAnyScannerHasTheFixedIdsOnly) {
  const ScannerDeviceInfo info = GetDeviceInformation(scanner_);
  const ScannerDeviceInfo empty{};
  EXPECT_EQ(std::memcmp(info.serialNumber, empty.serialNumber, 150), 0);
  EXPECT_EQ(info.vendorId, 7717);
  EXPECT_EQ(info.deviceId, 2140);
}

TEST_F(PluginTest, DeviceTextsAreCutToTheirFieldsAndEmptyOnesKeepThePrevious) {
  Initialise();
  ScannerDeviceInfo info = GetDeviceInformation(scanner_);
  EXPECT_STREQ(info.model, "CSD200");
  const std::string serial = info.serialNumber;
  EXPECT_FALSE(serial.empty());

  const std::string longMake(128, 'M');  // fills the device's field, unterminated
  ASSERT_EQ(cg4sim_SetDeviceText(0, longMake.data(), 128), CG4SIM_OK);
  ASSERT_EQ(cg4sim_SetDeviceText(2, "", 0), CG4SIM_OK);
  info = GetDeviceInformation(scanner_);
  EXPECT_EQ(std::string(info.make), std::string(49, 'M'));
  EXPECT_EQ(info.make[49], '\0');
  EXPECT_EQ(std::string(info.serialNumber), serial);
  EXPECT_EQ(info.reserved[0], 0);
  EXPECT_EQ(info.reserved[1], 0);

  ASSERT_EQ(cg4sim_SetDeviceText(0, "3M", 2), CG4SIM_OK);
  info = GetDeviceInformation(scanner_);
  EXPECT_EQ(std::string(info.make, 50), std::string("3M") + std::string(48, '\0'));
}

TEST_F(PluginTest, SetLoggerSwitchesThePluginLog) {
  SetLogger(scanner_, 1);
  const std::filesystem::path log = testing_support::PluginLogPath();
  EXPECT_NE(testing_support::PluginLogText().find("$CSD200$ Log Information Started for Scanner Process... "),
            std::string::npos);
  SetLogger(scanner_, 7);
  const auto size = std::filesystem::file_size(log);
  GetConnectedScanner(scanner_);
  EXPECT_EQ(std::filesystem::file_size(log), size);
}

TEST_F(PluginTest, FinaliseClearsTheStoredCapture) {
  Initialise();
  CaptureFinger();
  EXPECT_EQ(FinalizeScanner(scanner_), 0);
  EXPECT_EQ(GetScannerInitializeStatus(scanner_), 0);
  ExpectNothingStored();
  EXPECT_EQ(GetScannerImageHorizontalResolution(scanner_), 0.0f);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
}

}  // namespace
}  // namespace sarn::csd200
