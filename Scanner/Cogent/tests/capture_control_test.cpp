// The plug-in against the simulated device: initialisation, the blocking capture, faults and the preview.
#include <gtest/gtest.h>

#include <thread>

#include "PluginFixture.h"
#include "PluginLimits.h"
#include "TemplateChecks.h"

namespace sarn::csd200 {
namespace {

using testing_support::PluginTest;
using testing_support::WaitUntil;

std::vector<Cg4SimCall> LoggedCalls() {
  std::vector<Cg4SimCall> calls(4096);
  calls.resize(static_cast<std::size_t>(cg4sim_GetCalls(calls.data(), static_cast<int32_t>(calls.size()))));
  return calls;
}

std::vector<int32_t> LoggedOrdinals() {
  std::vector<int32_t> ordinals;
  for (const auto& call : LoggedCalls()) ordinals.push_back(call.ordinal);
  return ordinals;
}

// ---- Initialisation ----------------------------------------------------------------------------------------

struct InitialiseCase {
  const char* name;
  std::function<void()> arrange;
  int expected;
  int32_t ledAfter;
};

class Initialisation : public PluginTest, public testing::WithParamInterface<InitialiseCase> {};

TEST_P(Initialisation, GivesItsCode) {
  GetParam().arrange();
  EXPECT_EQ(InitializeScanner(scanner_), GetParam().expected);
  EXPECT_EQ(GetScannerInitializeStatus(scanner_), GetParam().expected == 0 ? 1 : 0);
  EXPECT_EQ(cg4sim_GetLed(2), GetParam().ledAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Initialisation,
    testing::Values(
        InitialiseCase{"queryFails", [] { cg4sim_SetPresence(CG4SIM_QUERY_FAILS); }, -200, 0},
        InitialiseCase{"notListed", [] { cg4sim_SetPresence(CG4SIM_ABSENT); }, -201, 0},
        InitialiseCase{"initialiseFails", [] { cg4sim_SetFault(CG4_ORDINAL_MAIN_INITIALIZE, -5, 1); }, -201, 0},
        InitialiseCase{"calibrationFails", [] { cg4sim_SetFault(CG4_ORDINAL_CAPTURE_CALIBRATION, -9, 1); }, -202, 1},
        InitialiseCase{"ledFailsIsOnlyLogged", [] { cg4sim_SetFault(CG4_ORDINAL_CONTROLS_SET_LEDS, 0, 0); }, 0, 0},
        InitialiseCase{"ok", [] {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginTest, CalibrationFailureKeepsTheLedOnUntilFinalised) {
  cg4sim_SetFault(CG4_ORDINAL_CAPTURE_CALIBRATION, -9, 1);
  ASSERT_EQ(InitializeScanner(scanner_), -202);
  EXPECT_EQ(cg4sim_GetLed(2), 1);
  EXPECT_EQ(cg4sim_IsInitialized(), 1);
  EXPECT_EQ(FinalizeScanner(scanner_), 0);
  EXPECT_EQ(cg4sim_GetLed(2), 0);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
  EXPECT_EQ(InitializeScanner(scanner_), 0);
}

TEST_F(PluginTest, InitialisationRegistersTheCallbacksInOrderAndRefusesASecondTime) {
  Initialise();
  const auto ordinals = LoggedOrdinals();
  const std::vector<int32_t> expected{8, 2, 25, 19, 25, 30, 31, 32, 34};
  EXPECT_EQ(ordinals, expected);
  EXPECT_EQ(InitializeScanner(scanner_), -203);
  ScannerHandle second = CreateScannerInstance();
  EXPECT_EQ(GetScannerInitializeStatus(second), 0);  // a new object resets the status
  ReleaseScannerInstance(second);
}

// ---- Blocking capture ----------------------------------------------------------------------------------------

TEST_F(PluginTest, AFingerGivesTheImageByteForByteAndATemplate) {
  Initialise();
  ASSERT_EQ(cg4sim_SetFrame(nullptr, 0, 0), CG4SIM_OK);  // the fpgen finger
  SetClockForTesting(nullptr);  // growing the finger takes real time the fast clock would count as the time-out
  CaptureFinger();
  EXPECT_EQ(GetScannerImageWidth(scanner_), 320);
  EXPECT_EQ(GetScannerImageHeight(scanner_), 480);
  EXPECT_EQ(GetScannerImageStride(scanner_), 8);
  EXPECT_EQ(GetScannerImageHorizontalResolution(scanner_), 500.0f);
  EXPECT_EQ(GetScannerImageVerticalResolution(scanner_), 500.0f);
  EXPECT_EQ(StoredImage(), LastFinger());
  const auto iso = StoredTemplate();
  ASSERT_GE(iso.size(), 30u);
  EXPECT_LE(iso.size(), 1024u);
  EXPECT_EQ(std::string(iso.begin(), iso.begin() + 4), std::string("FMR\0", 4));
  EXPECT_EQ(GetCaptureStatus(scanner_), 1);
  EXPECT_EQ(cg4sim_GetLed(2), 0);
  EXPECT_EQ(processing_.LastRequest().maxMinutiae, 165);
  EXPECT_EQ(processing_.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(PluginTest, TheDefaultProcessingIsTheLibrarysExtraction) {
  Initialise();
  ASSERT_EQ(cg4sim_SetFrame(nullptr, 0, 0), CG4SIM_OK);  // the fpgen finger
  SetClockForTesting(nullptr);
  SetProcessingForTesting(nullptr);
  CaptureFinger();
  const auto image = StoredImage();
  ASSERT_EQ(image, LastFinger());
  testing_support::ExpectLibraryTemplate(StoredTemplate(), image, 320, 480);
  EXPECT_TRUE(processing_.Threads().empty());
}

TEST_F(PluginTest, TheLibraryRefusesARecordBeyondTheCapacityAndWritesNothing) {
  Initialise();
  ASSERT_EQ(cg4sim_SetFrame(nullptr, 0, 0), CG4SIM_OK);
  SetClockForTesting(nullptr);
  CaptureFinger();
  const auto image = StoredImage();
  LibraryProcessing library;
  TemplateRequest request;
  request.maxMinutiae = kMaxMinutiae;
  std::vector<std::uint8_t> small(64, 0xAB);  // room for 5 minutiae
  std::int32_t size = -1;
  EXPECT_EQ(library.Template({image.data(), 320, 480, 500}, request, small, size), kCxOutputCapacityTooSmall);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(small, std::vector<std::uint8_t>(64, 0xAB));
  std::vector<std::uint8_t> full(kTemplateBytes);
  ASSERT_EQ(library.Template({image.data(), 320, 480, 500}, request, full, size), kCxOk);
  EXPECT_GT(size, 64);
}

TEST_F(PluginTest, TheLibraryRefusesAnImageOutsideItsSizeWindow) {
  Initialise();
  const std::vector<std::uint8_t> narrow(149 * 480, 128);  // the library takes widths of 150 and more
  ASSERT_EQ(cg4sim_SetFrame(narrow.data(), 149, 480), CG4SIM_OK);
  SetProcessingForTesting(nullptr);
  cg4sim_PlaceFinger();
  EXPECT_EQ(StartImageCaptureProcess(scanner_), -1);
  EXPECT_EQ(GetScannerImageWidth(scanner_), 149);
  EXPECT_EQ(GetScannerISOTemplateSize(scanner_), 0);
  EXPECT_TRUE(StoredTemplate().empty());
}

struct CaptureCase {
  const char* name;
  bool initialise;
  std::function<void()> arrange;  // before the start
  std::function<void()> during;   // on another thread once the device captures
  int expected;
  int32_t ledAfter;  // the LED stays on when the device's start or query failed
};

class BlockingCapture : public PluginTest, public testing::WithParamInterface<CaptureCase> {};

TEST_P(BlockingCapture, EndsWithItsCodeAndNoImage) {
  if (GetParam().initialise) Initialise();
  GetParam().arrange();
  std::thread other;
  if (GetParam().during) {
    other = std::thread([this] {
      if (WaitUntil([] { return cg4sim_CaptureState() == CG4SIM_CAPTURING && cg4sim_GetLed(2) == 1; })) {
        GetParam().during();
      }
    });
  }
  EXPECT_EQ(StartImageCaptureProcess(scanner_), GetParam().expected);
  if (other.joinable()) other.join();
  EXPECT_EQ(cg4sim_GetLed(2), GetParam().ledAfter);
  ExpectNothingStored();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockingCapture,
    testing::Values(
        CaptureCase{"noFingerTimesOut", true, [] {}, nullptr, 11, 0},
        CaptureCase{"unplugQueryFails", true, [] {}, [] { cg4sim_SetPresence(CG4SIM_QUERY_FAILS); }, 12, 1},
        CaptureCase{"unplugNotListed", true, [] {}, [] { cg4sim_SetPresence(CG4SIM_ABSENT); }, 12, 1},
        CaptureCase{"notInitialised", false, [] {}, nullptr, -204, 0},
        CaptureCase{"modeRefused", true, [] { cg4sim_SetFault(CG4_ORDINAL_CAPTURE_SET_MODE, -2, 0); }, nullptr, -207, 1},
        CaptureCase{"startRefused", true, [] { cg4sim_SetFault(CG4_ORDINAL_CAPTURE_START, -7, 0); }, nullptr, 22, 1},
        CaptureCase{"ledRefused", true, [] { cg4sim_SetFault(CG4_ORDINAL_CONTROLS_SET_LEDS, 0, 0); }, nullptr, -606, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The capture has switched the LED on a second time after starting the device's capture: it is waiting.
bool LedSwitchedOnAfterTheStart() {
  bool started = false;
  for (const auto& call : LoggedCalls()) {
    if (call.ordinal == CG4_ORDINAL_CAPTURE_START) started = true;
    const bool ledOn = call.ordinal == CG4_ORDINAL_CONTROLS_SET_LEDS && call.arguments[0] == 2 && call.arguments[1] == 1;
    if (started && ledOn) return true;
  }
  return false;
}

TEST_F(PluginTest, StopFromAnotherThreadEndsTheCaptureAndSwitchesTheLedOff) {
  Initialise();
  std::atomic<std::int64_t> stoppedAt{0};
  std::thread stopper([&] {
    ASSERT_TRUE(WaitUntil(LedSwitchedOnAfterTheStart));
    stoppedAt = clock_.NowMilliseconds();
    EXPECT_EQ(StopScannerProcess(scanner_), 0);
    EXPECT_EQ(cg4sim_GetLed(2), 0);
  });
  EXPECT_EQ(StartImageCaptureProcess(scanner_), 21);
  stopper.join();
  EXPECT_LE(clock_.NowMilliseconds() - stoppedAt, 300);  // seen within one poll
  EXPECT_TRUE(StoredImage().empty());
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
}

// A stop that lands while a capture is starting: on the return of the device call `ordinal`, the stop runs
// on the starting thread, before the start has switched the LED on or started the device's capture.
struct StopWhileStartingCase {
  const char* name;
  bool preview;
  int32_t ordinal;
  int expected;
};

class StopWhileStarting : public PluginTest, public testing::WithParamInterface<StopWhileStartingCase> {
 protected:
  struct Stop {
    ScannerHandle scanner;
    int32_t ordinal;
    std::atomic<bool> done{false};  // the hook also runs on the device's threads
  };
  static void StopOnReturn(int32_t ordinal, void* context) {
    auto& stop = *static_cast<Stop*>(context);
    if (ordinal != stop.ordinal || stop.done.exchange(true)) return;
    EXPECT_EQ(StopScannerProcess(stop.scanner), 0);
  }
};

TEST_P(StopWhileStarting, LeavesTheLedOffAndTheDeviceIdle) {
  Initialise();
  Stop stop{scanner_, GetParam().ordinal};
  cg4sim_SetCallHook(&StopWhileStarting::StopOnReturn, &stop);
  const int result = GetParam().preview ? StartImageCaptureProcessPreview(scanner_)
                                        : StartImageCaptureProcess(scanner_);
  cg4sim_SetCallHook(nullptr, nullptr);
  EXPECT_TRUE(stop.done);
  EXPECT_EQ(result, GetParam().expected);
  EXPECT_EQ(cg4sim_GetLed(2), 0);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
  if (!GetParam().preview) {
    EXPECT_TRUE(StoredImage().empty());  // a preview frame may have come before the end
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopWhileStarting,
    testing::Values(StopWhileStartingCase{"captureAfterTheMode", false, CG4_ORDINAL_CAPTURE_SET_MODE, 21},
                    StopWhileStartingCase{"captureAfterTheStart", false, CG4_ORDINAL_CAPTURE_START, 21},
                    StopWhileStartingCase{"previewAfterTheMode", true, CG4_ORDINAL_CAPTURE_SET_MODE, 0},
                    StopWhileStartingCase{"previewAfterTheStart", true, CG4_ORDINAL_CAPTURE_START, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginTest, TheTimeOutComesAfterThirtySecondsOfPolling) {
  Initialise();
  SetLogger(scanner_, 1);
  const std::size_t loggedBefore = testing_support::PluginLogText().size();
  const std::int64_t start = clock_.NowMilliseconds();
  EXPECT_EQ(StartImageCaptureProcess(scanner_), 11);
  const std::int64_t waited = clock_.NowMilliseconds() - start;
  EXPECT_GE(waited, 29000);
  EXPECT_LE(waited, 30300);
  // The device's time-out text, then the code the capture returned.
  const std::string logged = testing_support::PluginLogText().substr(loggedBefore);
  const auto timeOut = logged.find("$CSD200$ Fingerprint Swipe Timeout... : -209");
  ASSERT_NE(timeOut, std::string::npos);
  EXPECT_NE(logged.find("$CSD200$ StartCaptureProcess return value : 11", timeOut), std::string::npos);
}

TEST_F(PluginTest, AStopWhileIdleDoesNotEndTheNextCapture) {
  EXPECT_EQ(StopScannerProcess(scanner_), -1);  // not initialised
  Initialise();
  EXPECT_EQ(StopScannerProcess(scanner_), 0);
  CaptureFinger();
}

TEST_F(PluginTest, BeepsFollowTheRunningStateAndTheResult) {
  Initialise();
  const int32_t lowQualityFingerOn[CG4_RUNNING_VALUES] = {0, 0, 0, 0, 0, 0, 1, 0, 1};
  ASSERT_EQ(cg4sim_SetRunningInfo(lowQualityFingerOn, CG4_RUNNING_VALUES), CG4SIM_OK);
  CaptureFinger();
  std::vector<int32_t> beeps(64);
  beeps.resize(static_cast<std::size_t>(cg4sim_GetBeeps(beeps.data(), 64)));
  ASSERT_GE(beeps.size(), 4u);
  EXPECT_EQ(beeps.front(), 6);                                       // live frames, low quality
  EXPECT_EQ(std::vector<int32_t>(beeps.end() - 2, beeps.end()), (std::vector<int32_t>{3, 3}));  // taken, result
}

// ---- Faults of the result ------------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  std::function<void(testing_support::FakeProcessing&)> arrange;
  bool imageStored;
};

class ResultFault : public PluginTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(ResultFault, EndsWithMinusOneAndNoTemplate) {
  Initialise();
  GetParam().arrange(processing_);
  cg4sim_PlaceFinger();
  EXPECT_EQ(StartImageCaptureProcess(scanner_), -1);
  EXPECT_EQ(GetScannerISOTemplateSize(scanner_), 0);
  EXPECT_EQ(StoredTemplate(), std::vector<std::uint8_t>{});
  if (GetParam().imageStored) {
    EXPECT_EQ(StoredImage(), LastFinger());  // the flipped image stays
  } else {
    ExpectNothingStored();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultFault,
    testing::Values(
        FaultCase{"nullFrame", [](auto&) { cg4sim_SetResultKind(CG4SIM_RESULT_NULL_DATA); }, false},
        FaultCase{"emptyFrame", [](auto&) { cg4sim_SetResultKind(CG4SIM_RESULT_EMPTY); }, false},
        FaultCase{"oversizeFrame",
                  [](auto&) {
                    std::vector<std::uint8_t> big(1000 * 1000, 128);
                    cg4sim_SetFrame(big.data(), 1000, 1000);
                  },
                  false},
        FaultCase{"extractionFails", [](auto& fake) { fake.templateStatus = -120; }, true},
        FaultCase{"sizeBeyondTheBuffer", [](auto& fake) { fake.reportedSize = 1200; }, true},
        FaultCase{"noBytes", [](auto& fake) { fake.reportedSize = 0; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginTest, AFailureAfterASuccessCarriesNoOldValue) {
  Initialise();
  CaptureFinger();
  ASSERT_GT(GetScannerISOTemplateSize(scanner_), 0);
  cg4sim_SetResultKind(CG4SIM_RESULT_EMPTY);
  cg4sim_PlaceFinger();
  EXPECT_EQ(StartImageCaptureProcess(scanner_), -1);
  EXPECT_EQ(GetScannerISOTemplateSize(scanner_), 0);
}

// ---- Preview -------------------------------------------------------------------------------------------------

TEST_F(PluginTest, PreviewStoresEachFrameFlippedAndExtractsTheResultOnTheDeviceThread) {
  Initialise();
  ASSERT_EQ(StartImageCaptureProcessPreview(scanner_), 0);
  EXPECT_EQ(GetCaptureStatus(scanner_), 0);
  EXPECT_EQ(cg4sim_GetLed(2), 1);
  ASSERT_TRUE(WaitUntil([this] { return GetScannerImageWidth(scanner_) == 320; }));
  EXPECT_EQ(StoredImage(), std::vector<std::uint8_t>(320 * 480, 255));  // an empty live frame

  const auto finger = Gradient(3);
  ASSERT_EQ(cg4sim_SetFrame(finger.data(), 320, 480), CG4SIM_OK);
  cg4sim_PlaceFinger();
  ASSERT_TRUE(WaitUntil([this] { return GetCaptureStatus(scanner_) == 1; }));
  EXPECT_EQ(StoredImage(), finger);
  EXPECT_GT(GetScannerISOTemplateSize(scanner_), 0);
  EXPECT_EQ(StoredTemplate().size(), static_cast<std::size_t>(GetScannerISOTemplateSize(scanner_)));
  const auto threads = processing_.Threads();
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  ASSERT_TRUE(WaitUntil([] { return cg4sim_GetLed(2) == 0; }));

  const auto next = Gradient(77);
  ASSERT_EQ(cg4sim_SetFrame(next.data(), 320, 480), CG4SIM_OK);
  cg4sim_PlaceFinger();
  ASSERT_EQ(StartImageCaptureProcess(scanner_), 0);
  EXPECT_EQ(StoredImage(), next);
}

TEST_F(PluginTest, ABlockingCaptureDuringAPreviewGetsItsOwnImage) {
  Initialise();
  ASSERT_EQ(StartImageCaptureProcessPreview(scanner_), 0);
  ASSERT_TRUE(WaitUntil([this] { return GetScannerImageWidth(scanner_) == 320; }));
  const auto finger = Gradient(9);
  ASSERT_EQ(cg4sim_SetFrame(finger.data(), 320, 480), CG4SIM_OK);
  cg4sim_SetFingerDelay(0);  // the blocking capture's own finger, none for the preview it replaces
  ASSERT_EQ(StartImageCaptureProcess(scanner_), 0);
  EXPECT_EQ(StoredImage(), finger);
  EXPECT_EQ(GetCaptureStatus(scanner_), 1);
}

TEST_F(PluginTest, PreviewStartFailures) {
  EXPECT_EQ(StartImageCaptureProcessPreview(scanner_), -204);
  Initialise();
  cg4sim_SetFault(CG4_ORDINAL_CAPTURE_SET_MODE, -2, 1);
  EXPECT_EQ(StartImageCaptureProcessPreview(scanner_), -207);
  cg4sim_SetFault(CG4_ORDINAL_CONTROLS_SET_LEDS, 0, 1);
  EXPECT_EQ(StartImageCaptureProcessPreview(scanner_), -606);
  cg4sim_SetFault(CG4_ORDINAL_CAPTURE_START, -7, 1);
  EXPECT_EQ(StartImageCaptureProcessPreview(scanner_), -7);
}

}  // namespace
}  // namespace sarn::csd200
