// The flags a capture session shares between the caller's thread, its capture and sealing threads, the window and
// the stop call. Each is read and written atomically.
#pragma once

#include <atomic>

namespace sarn::core::instance {

struct NoticeFlags {
  std::atomic<int> serviceFailed{0};
  std::atomic<int> captureFailed{0};
  std::atomic<int> noImage{0};
  std::atomic<int> fakeFinger{0};
  std::atomic<int> extractionFailed{0};
  std::atomic<int> featureSize{0};
  std::atomic<int> generalizationFailed{0};
  std::atomic<int> generalizedQuality{0};

  void ResetAll() {
    for (std::atomic<int>* flag : {&serviceFailed, &captureFailed, &noImage, &fakeFinger, &extractionFailed,
                                   &featureSize, &generalizationFailed, &generalizedQuality}) {
      flag->store(0);
    }
  }
};

struct SessionFlags {
  std::atomic<int> sessionResult{0};
  std::atomic<int> extractionFinish{0};
  std::atomic<int> needToStopProcess{0};
  std::atomic<int> threadCount{0};
  std::atomic<int> capturePaused{0};
  std::atomic<int> captureAnswered{0};
  std::atomic<int> cycleFinished{0};
  std::atomic<int> processingImage{0};
  std::atomic<int> messageBoxShown{0};
  std::atomic<int> exitClicked{0};
  std::atomic<int> capturesDone{0};
  std::atomic<int> scannerKindShown{-1};
  NoticeFlags notices;

  // A session is between its start and its end (one at a time in the process).
  std::atomic<bool> sessionRunning{false};

  // Clearing `cycleFinished` also clears `needToStopProcess` (the window's timer relies on it).
  void ClearCycleFinished() {
    cycleFinished.store(0);
    needToStopProcess.store(0);
  }

  // Everything a new session starts from.
  void ResetForSession() {
    sessionResult.store(0);
    extractionFinish.store(0);
    needToStopProcess.store(0);
    threadCount.store(0);
    capturePaused.store(0);
    captureAnswered.store(0);
    cycleFinished.store(0);
    processingImage.store(0);
    messageBoxShown.store(0);
    exitClicked.store(0);
    capturesDone.store(0);
    notices.ResetAll();
  }
};

}  // namespace sarn::core::instance
