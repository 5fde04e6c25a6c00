// The simulated device's state rules: presence, initialisation, mode, start, LEDs, faults and the logs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cg4/CG4EssentialsApi.h"
#include "cg4/cg4sim.h"

namespace {

int SetModeForTest() {
  int32_t width = 0, height = 0, horizontal = 0, vertical = 0;
  return CG4_Capture_SetMode(1, 500, 1, 1, &width, &height, &horizontal, &vertical);
}

class Cg4Device : public testing::Test {
 protected:
  void SetUp() override {
    cg4sim_Reset();
    cg4sim_SetFingerDelay(-1);
  }
  void TearDown() override { cg4sim_Reset(); }

  static void Initialise() { ASSERT_EQ(CG4_Main_Initialize(CG4_FAMILY_CSD200), CG4_OK); }
  static int SetTheMode() { return SetModeForTest(); }
  static std::vector<Cg4SimCall> Calls() {
    std::vector<Cg4SimCall> calls(4096);
    calls.resize(static_cast<std::size_t>(cg4sim_GetCalls(calls.data(), static_cast<int32_t>(calls.size()))));
    return calls;
  }
};

struct PresenceCase {
  int32_t presence;
  int expectedResult;
  int32_t expectedCount;
  int32_t expectedCsd200;
};

class PresenceQuery : public Cg4Device, public testing::WithParamInterface<PresenceCase> {};

TEST_P(PresenceQuery, WorksBeforeInitialisation) {
  cg4sim_SetPresence(GetParam().presence);
  std::vector<int32_t> table(CG4_SCANNER_TABLE_ENTRIES, 7);
  EXPECT_EQ(CG4_Main_GetConnectedScanner(table.data()), GetParam().expectedResult);
  EXPECT_EQ(table[0], GetParam().expectedCount);
  EXPECT_EQ(table[CG4_SCANNER_TABLE_CSD200], GetParam().expectedCsd200);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresenceQuery,
                         testing::Values(PresenceCase{CG4SIM_PRESENT, CG4_OK, 1, 1},
                                         PresenceCase{CG4SIM_ABSENT, CG4_OK, 0, 0},
                                         PresenceCase{CG4SIM_QUERY_FAILS, CG4_ERROR_QUERY_FAILED, 7, 7}));

TEST_F(Cg4Device, PresenceQueryRefusesNull) {
  EXPECT_EQ(CG4_Main_GetConnectedScanner(nullptr), CG4_ERROR_NULL_ARGUMENT);
}

TEST_F(Cg4Device, ControlFileIsReadAtEveryQuery) {
  const auto file = std::filesystem::path(std::getenv("SARN_TEST_DIR")) / "control";
  ASSERT_EQ(cg4sim_SetControlFile(file.c_str()), CG4SIM_OK);
  int32_t table[CG4_SCANNER_TABLE_ENTRIES] = {};
  const std::vector<std::pair<const char*, int>> steps{{"absent\n", CG4_OK}, {"fails", CG4_ERROR_QUERY_FAILED},
                                                       {"present", CG4_OK}, {"garbage", CG4_OK}};
  for (const auto& [word, expected] : steps) {
    std::ofstream(file) << word;
    EXPECT_EQ(CG4_Main_GetConnectedScanner(table), expected) << word;
    if (expected == CG4_OK) {
      EXPECT_EQ(table[CG4_SCANNER_TABLE_CSD200], std::strcmp(word, "absent\n") == 0 ? 0 : 1);
    }
  }
  std::filesystem::remove(file);
  EXPECT_EQ(CG4_Main_GetConnectedScanner(table), CG4_OK);  // no file: the presence set by call
  EXPECT_EQ(table[CG4_SCANNER_TABLE_CSD200], 1);
}

struct InitialiseCase {
  const char* name;
  int32_t presence;
  int32_t family;
  bool initialiseFirst;
  int expected;
};

class Initialisation : public Cg4Device, public testing::WithParamInterface<InitialiseCase> {};

TEST_P(Initialisation, NeedsAPresentScannerAndTheFamily) {
  if (GetParam().initialiseFirst) Initialise();
  cg4sim_SetPresence(GetParam().presence);
  EXPECT_EQ(CG4_Main_Initialize(GetParam().family), GetParam().expected);
  EXPECT_EQ(cg4sim_IsInitialized(), GetParam().expected == CG4_OK || GetParam().initialiseFirst ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Initialisation,
    testing::Values(InitialiseCase{"present", CG4SIM_PRESENT, 303, false, CG4_OK},
                    InitialiseCase{"absent", CG4SIM_ABSENT, 303, false, CG4_ERROR_NO_DEVICE},
                    InitialiseCase{"queryFails", CG4SIM_QUERY_FAILS, 303, false, CG4_ERROR_NO_DEVICE},
                    InitialiseCase{"otherFamily", CG4SIM_PRESENT, 302, false, CG4_ERROR_BAD_ARGUMENT},
                    InitialiseCase{"again", CG4SIM_PRESENT, 303, true, CG4_ERROR_ALREADY_INITIALIZED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cg4Device, DeInitialiseIsAlwaysSafeAndAllowsInitialisingAgain) {
  EXPECT_EQ(CG4_Main_DeInitialize(), CG4_OK);
  Initialise();
  ASSERT_EQ(SetTheMode(), CG4_OK);
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  EXPECT_EQ(CG4_Main_DeInitialize(), CG4_OK);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
  EXPECT_EQ(CG4_Main_DeInitialize(), CG4_OK);
  Initialise();
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_ERROR_NO_MODE);  // the mode went with the de-initialisation
}

struct NeedsInitialisation {
  const char* name;
  std::function<int()> call;
};

class BeforeInitialisation : public Cg4Device, public testing::WithParamInterface<NeedsInitialisation> {};

TEST_P(BeforeInitialisation, IsRefused) {
  EXPECT_EQ(GetParam().call(), CG4_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BeforeInitialisation,
    testing::Values(
        NeedsInitialisation{"calibration", [] { return CG4_Capture_Calibration(); }},
        NeedsInitialisation{"mode", [] { return SetModeForTest(); }},
        NeedsInitialisation{"start", [] { return CG4_Capture_Start(1, 1); }},
        NeedsInitialisation{"beeper", [] { return CG4_Controls_Beeper(3); }},
        NeedsInitialisation{"deviceInfo", [] { CG4DeviceInfo info; return CG4_Main_GetDeviceInfo(&info); }},
        NeedsInitialisation{"runningInfo", [] { CG4RunningInfo info; return CG4_Main_GetRunningInfo(&info); }},
        NeedsInitialisation{"preview", [] { return CG4_Capture_RegisterCallbackPreviewImage(nullptr, nullptr); }},
        NeedsInitialisation{"taking", [] { return CG4_Capture_RegisterCallbackTakingResultImage(nullptr, nullptr); }},
        NeedsInitialisation{"result", [] { return CG4_Capture_RegisterCallbackResultImage(nullptr, nullptr); }},
        NeedsInitialisation{"quality", [] { return CG4_Capture_RegisterCallbackObjectQuality(nullptr, nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
  int32_t mode, resolution, first, second;
  int expected;
};

class CaptureMode : public Cg4Device, public testing::WithParamInterface<ModeCase> {};

TEST_P(CaptureMode, TakesOnlyTheOneMode) {
  Initialise();
  int32_t width = -1, height = -1, horizontal = -1, vertical = -1;
  const auto& c = GetParam();
  EXPECT_EQ(CG4_Capture_SetMode(c.mode, c.resolution, c.first, c.second, &width, &height, &horizontal, &vertical),
            c.expected);
  const bool accepted = c.expected == CG4_OK;
  EXPECT_EQ(width, accepted ? 320 : -1);
  EXPECT_EQ(height, accepted ? 480 : -1);
  EXPECT_EQ(horizontal, accepted ? 500 : -1);
  EXPECT_EQ(vertical, accepted ? 500 : -1);
  EXPECT_EQ(CG4_Capture_Start(1, 1), accepted ? CG4_OK : CG4_ERROR_NO_MODE);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureMode,
                         testing::Values(ModeCase{1, 500, 1, 1, CG4_OK}, ModeCase{2, 500, 1, 1, CG4_ERROR_BAD_ARGUMENT},
                                         ModeCase{1, 1000, 1, 1, CG4_ERROR_BAD_ARGUMENT},
                                         ModeCase{1, 500, 0, 1, CG4_ERROR_BAD_ARGUMENT},
                                         ModeCase{1, 500, 1, 2, CG4_ERROR_BAD_ARGUMENT}));

TEST_F(Cg4Device, ModeRefusesNullOutputs) {
  Initialise();
  int32_t value = 0;
  EXPECT_EQ(CG4_Capture_SetMode(1, 500, 1, 1, nullptr, &value, &value, &value), CG4_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(CG4_Capture_SetMode(1, 500, 1, 1, &value, &value, &value, nullptr), CG4_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_ERROR_NO_MODE);
}

TEST_F(Cg4Device, StartRefusesWhileACaptureRunsAndAbortEndsIt) {
  EXPECT_EQ(CG4_Capture_Abort(), CG4_OK);  // idle, not even initialised
  Initialise();
  ASSERT_EQ(SetTheMode(), CG4_OK);
  EXPECT_EQ(CG4_Capture_Start(0, 1), CG4_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_CAPTURING);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_ERROR_BUSY);
  EXPECT_EQ(SetTheMode(), CG4_ERROR_BUSY);
  EXPECT_EQ(CG4_Capture_Abort(), CG4_OK);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
  EXPECT_EQ(CG4_Capture_Abort(), CG4_OK);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  EXPECT_EQ(cg4sim_CaptureCount(), 2);
}

TEST_F(Cg4Device, StartNeedsAPresentScanner) {
  Initialise();
  ASSERT_EQ(SetTheMode(), CG4_OK);
  cg4sim_SetPresence(CG4SIM_ABSENT);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_ERROR_NO_DEVICE);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
}

TEST_F(Cg4Device, CalibrationTakesItsConfiguredTime) {
  Initialise();
  cg4sim_SetCalibrationTime(60);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CG4_Capture_Calibration(), CG4_OK);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

struct LedCase {
  const char* name;
  bool initialise;
  int32_t led, on;
  int expected;
  int32_t ledAfter;
};

class Leds : public Cg4Device, public testing::WithParamInterface<LedCase> {};

TEST_P(Leds, GiveOneWhenSwitched) {
  if (GetParam().initialise) Initialise();
  EXPECT_EQ(CG4_Controls_SetLEDs(GetParam().led, GetParam().on), GetParam().expected);
  EXPECT_EQ(cg4sim_GetLed(2), GetParam().ledAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Leds,
                         testing::Values(LedCase{"on", true, 2, 1, 1, 1}, LedCase{"off", true, 2, 0, 1, 0},
                                         LedCase{"notInitialised", false, 2, 1, 0, 0},
                                         LedCase{"noSuchLed", true, 9, 1, 0, 0},
                                         LedCase{"badState", true, 2, 2, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cg4Device, FaultsAnswerOnceOrAlwaysAndChangeNothing) {
  ASSERT_EQ(cg4sim_SetFault(CG4_ORDINAL_MAIN_INITIALIZE, -77, 1), CG4SIM_OK);
  EXPECT_EQ(CG4_Main_Initialize(303), -77);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
  Initialise();

  ASSERT_EQ(cg4sim_SetFault(CG4_ORDINAL_CONTROLS_SET_LEDS, 0, 0), CG4SIM_OK);
  EXPECT_EQ(CG4_Controls_SetLEDs(2, 1), 0);
  EXPECT_EQ(CG4_Controls_SetLEDs(2, 1), 0);
  EXPECT_EQ(cg4sim_GetLed(2), 0);
  cg4sim_ClearFaults();
  EXPECT_EQ(CG4_Controls_SetLEDs(2, 1), 1);

  EXPECT_EQ(cg4sim_SetFault(1, -1, 0), CG4SIM_ERROR_ARGUMENT);  // no call has ordinal 1
}

TEST_F(Cg4Device, CallsAreLoggedWithArgumentsAndResults) {
  Initialise();
  CG4_Controls_SetLEDs(2, 1);
  CG4_Controls_Beeper(6);
  CG4_Main_GetConnectedScanner(nullptr);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].ordinal, CG4_ORDINAL_MAIN_INITIALIZE);
  EXPECT_EQ(calls[0].arguments[0], 303);
  EXPECT_EQ(calls[0].result, 0);
  EXPECT_EQ(calls[1].ordinal, CG4_ORDINAL_CONTROLS_SET_LEDS);
  EXPECT_EQ(calls[1].arguments[0], 2);
  EXPECT_EQ(calls[1].arguments[1], 1);
  EXPECT_EQ(calls[1].result, 1);
  EXPECT_EQ(calls[2].ordinal, CG4_ORDINAL_CONTROLS_BEEPER);
  EXPECT_EQ(calls[3].arguments[0], 0);
  EXPECT_EQ(calls[3].result, CG4_ERROR_NULL_ARGUMENT);
  int32_t beeps[4] = {};
  EXPECT_EQ(cg4sim_GetBeeps(beeps, 4), 1);
  EXPECT_EQ(beeps[0], 6);
  EXPECT_EQ(CG4_Controls_Beeper(99), CG4_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(cg4sim_GetBeeps(beeps, 4), 1);
}

TEST_F(Cg4Device, DeviceTextsMayBeEmptyOrFillTheirField) {
  Initialise();
  CG4DeviceInfo info;
  ASSERT_EQ(CG4_Main_GetDeviceInfo(&info), CG4_OK);
  EXPECT_EQ(info.recordSize, 900);
  EXPECT_STREQ(info.model, "CSD200");
  EXPECT_GT(std::strlen(info.make), 0u);
  EXPECT_GT(std::strlen(info.serialNumber), 0u);

  const std::string longMake(200, 'M');
  ASSERT_EQ(cg4sim_SetDeviceText(0, longMake.data(), static_cast<int32_t>(longMake.size())), CG4SIM_OK);
  ASSERT_EQ(cg4sim_SetDeviceText(2, "", 0), CG4SIM_OK);
  ASSERT_EQ(CG4_Main_GetDeviceInfo(&info), CG4_OK);
  EXPECT_EQ(std::string(info.make, sizeof info.make), std::string(sizeof info.make, 'M'));  // unterminated
  EXPECT_EQ(info.serialNumber[0], '\0');
  EXPECT_EQ(cg4sim_SetDeviceText(3, "x", 1), CG4SIM_ERROR_ARGUMENT);
  EXPECT_EQ(CG4_Main_GetDeviceInfo(nullptr), CG4_ERROR_NULL_ARGUMENT);
}

TEST_F(Cg4Device, RunningInformationIsWhatWasSet) {
  Initialise();
  const int32_t values[CG4_RUNNING_VALUES] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(cg4sim_SetRunningInfo(values, CG4_RUNNING_VALUES), CG4SIM_OK);
  CG4RunningInfo info{};
  ASSERT_EQ(CG4_Main_GetRunningInfo(&info), CG4_OK);
  EXPECT_EQ(std::vector<int32_t>(info.values, info.values + CG4_RUNNING_VALUES),
            std::vector<int32_t>(values, values + CG4_RUNNING_VALUES));
  EXPECT_EQ(cg4sim_SetRunningInfo(values, 10), CG4SIM_ERROR_ARGUMENT);
}

TEST_F(Cg4Device, ResetRestoresTheStateAtLoad) {
  Initialise();
  CG4_Controls_SetLEDs(2, 1);
  cg4sim_SetPresence(CG4SIM_ABSENT);
  cg4sim_SetFault(CG4_ORDINAL_CAPTURE_START, -9, 0);
  cg4sim_Reset();
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
  EXPECT_EQ(cg4sim_GetLed(2), 0);
  EXPECT_EQ(cg4sim_GetCalls(nullptr, 0), 0);
  Initialise();
  ASSERT_EQ(SetTheMode(), CG4_OK);
  cg4sim_SetFingerDelay(-1);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
}

TEST_F(Cg4Device, FramesHandedInAreBounded) {
  std::vector<uint8_t> pixels(4);
  EXPECT_EQ(cg4sim_SetFrame(pixels.data(), 0, 4), CG4SIM_ERROR_IMAGE);
  EXPECT_EQ(cg4sim_SetFrame(pixels.data(), 4097, 1024), CG4SIM_ERROR_IMAGE);
  EXPECT_EQ(cg4sim_SetFrame(pixels.data(), 2, 2), CG4SIM_OK);
  EXPECT_EQ(cg4sim_SetFrame(nullptr, 0, 0), CG4SIM_OK);
  EXPECT_EQ(cg4sim_SetResultKind(3), CG4SIM_ERROR_ARGUMENT);
}

}  // namespace
