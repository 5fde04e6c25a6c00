// One running capture session: its two threads, its window, the waits a stop interrupts, and how it ends.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "instance/CScanner.h"
#include "instance/CoreModule.h"
#include "session/CaptureWindow.h"
#include "session/ServiceLink.h"
#include "session/SessionTimings.h"

namespace sarn::core::session {

// Failed cycles of the capture thread.
enum class Outcome {
  ServiceFailed,
  NoImage,
  FakeFinger,
  CaptureFailed,
  Quality,
  FeatureSize,
  Extraction,
  Generalisation,
  GeneralisedQuality,
};

class SessionRun final : public WindowSession {
 public:
  SessionRun(std::shared_ptr<instance::CScanner> scanner, bool windowMode);
  ~SessionRun() override;
  SessionRun(const SessionRun&) = delete;
  SessionRun& operator=(const SessionRun&) = delete;

  // Steps from the status exchange to the cleaned-up end; the session's result.
  int Run();
  // The stop call.
  void Stop();

  // WindowSession.
  void Shown() override;
  std::optional<window::Ending> OnResultTimer(const Prompter& prompt) override;
  ExitResult Exit() override;
  void EndWindow() override;
  void TakeTemplate() override;
  void Resume() override;
  void RestartThreeCaptures() override;
  std::optional<window::SlotImage> CopySlot(int slot) const override;
  window::WindowLook Look() const override;
  bool TakeNotice(window::Notice notice) override;

 private:
  int CheckStatus();
  void ShowStartBox(const char* text) const;
  void StartThreads();
  void RunWindow();
  void EndThreads();
  void CleanUp();
  int Result() const;

  // Capture thread.
  void CaptureThread();
  bool CaptureCycle();  // false: the thread ends at once, uncounted
  bool PauseBeforeExchange();
  bool TakeReply();
  bool Fail(Outcome outcome);
  bool AcceptSingle(int nfiq);
  bool Generalise();
  void SaveImage();
  void ClearCaptureResults();
  void RecordException(const char* where);

  // Sealing thread.
  void SealingThread();
  int Seal();

  // Waits that end early on the sticky stop.
  void WaitUntil(const std::function<bool()>& predicate);
  void WaitFor(std::chrono::milliseconds bound, const std::function<bool()>& predicate);
  void Wake();
  void Interrupt();
  void ReleaseSealing();
  void WaitForCaptureEnd();
  void RedrawWindow(int slot);

  std::shared_ptr<instance::CScanner> scanner_;
  instance::CoreModule& module_;
  const bool windowMode_;
  const bool threeCaptures_;
  const int capturesExpected_;
  ServiceLink link_;

  std::mutex windowLock_;  // guards window_ against Redraw/RequestEnd from other threads
  std::unique_ptr<CaptureWindow> window_;
  std::thread capture_;
  std::thread sealing_;

  mutable std::mutex waitLock_;
  std::condition_variable wake_;
  std::atomic<bool> interrupted_{false};  // the sticky stop: set with every stop, cleared only by a new session
  std::atomic<bool> shown_{false};
  std::atomic<bool> captureEnded_{false};
  std::atomic<bool> sealingEnded_{false};
  std::atomic<bool> stopAccepted_{false};
  std::atomic<bool> stopRefused_{false};
  std::atomic<bool> exception_{false};
  std::atomic<int> failure_{0};
  std::atomic<int> sealingOutcome_{0};

  // Capture thread only.
  std::unique_ptr<protocol::ImageReply> reply_;
  bool loopDone_ = false;
  int captureIndex_ = 0;
  std::array<int, 10> nfiq_{};

 public:
  SessionTimings timings;  // written by the session's threads before they end, read after the joins
};

}  // namespace sarn::core::session
