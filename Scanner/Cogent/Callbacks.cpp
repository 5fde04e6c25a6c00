// The device callbacks: live frames, the result image, quality reports and the taking-result notice.
#include "Callbacks.h"

#include "PluginClock.h"
#include "PluginState.h"
#include "logging/Logger.h"
#include "scanner/ScannerResultCodes.h"

namespace sarn::csd200 {
namespace {

using logging::Logger;
using namespace scanner;

void BeepForRunningState() {
  CG4RunningInfo info{};
  CG4_Main_GetRunningInfo(&info);
  if (info.values[CG4_RUNNING_OBJECT_ON_SENSOR] != 0 && info.values[CG4_RUNNING_RESULT_TAKEN] == 0) {
    CG4_Controls_Beeper(info.values[CG4_RUNNING_LOW_QUALITY] == 0 ? kBeepTaken : kBeepLowQuality);
  }
}

}  // namespace

void OnPreviewImageAvailable(void*, CG4Image image) {
  try {
    BeepForRunningState();
    StorePreviewFrame(image.data, image.width, image.height);
  } catch (...) {
    Logger::Error("$CSD200$ Exception Occurred in OnPreviewImageAvailable Function...");
  }
}

void OnResultImageAvailable(void*, int32_t result, CG4Image image, CG4ResultExtra) {
  try {
    Logger::Info("$CSD200$ Start of OnResultImageAvailable.....");
    CG4_Controls_Beeper(result < 0 ? kBeepBadResult : kBeepTaken);
    bool wasPreview = false;
    if (!StoreResultFrame(image.data, image.width, image.height, wasPreview)) {
      Logger::Error(Logger::Format("$CSD200$ Result image refused: %d x %d with %s pixels", image.width,
                                   image.height, image.data != nullptr ? "its" : "no"));
    }
    if (wasPreview) {
      RunExtraction();
      CG4_Controls_SetLEDs(kFingerLed, 0);
      Logger::Info("$CSD200$ End of extraction.....");
    }
  } catch (...) {
    Logger::Error("$CSD200$ Exception Occurred in OnResultImageAvailable Function...");
    State().lastError = kPluginFailed;
  }
  auto& state = State();
  state.resultImageTime = Clock().NowMilliseconds();
  state.captureStatus.store(1, std::memory_order_release);
  Logger::Info("$CSD200$ End of OnResultImageAvailable.....");
}

void OnObjectQuality(void*, int32_t, const int32_t* qualities, int32_t count) {
  if (qualities == nullptr) return;
  auto& state = State();
  for (int32_t i = 0; i < count; ++i) {
    bool taken = false;
    if (state.firstQualityTaken.compare_exchange_strong(taken, true)) {
      state.firstQualityTime = Clock().NowMilliseconds();
    }
  }
}

void OnTakingResultImage(void*, int32_t) { CG4_Controls_Beeper(kBeepTaken); }

}  // namespace sarn::csd200
