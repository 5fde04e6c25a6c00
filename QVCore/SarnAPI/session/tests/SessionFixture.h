// What the session tests share: a fresh core instance driven through the exports, the capture service with the
// CSD200 plug-in or the scripted plug-in, a stand-in service for replies no plug-in gives, scripted processing
// calls, and recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QVCore.h"
#include "CallLog.h"
#include "ServiceProcess.h"
#include "image/ProcessingSeam.h"
#include "platform/pipe.h"
#include "platform/window.h"
#include "protocol/PipeRecords.h"
#include "session/CaptureWindow.h"

namespace sarn::core::session::testing {

using ByteString = std::vector<std::uint8_t>;

// The CSD200 simulator's image size.
inline constexpr int kCsdWidth = 320;
inline constexpr int kCsdHeight = 480;
inline constexpr std::uint64_t kSeed = 7;

// A scanner of the scripted plug-in that answers at once with a 400 x 500 image and a 1,024-byte template.
inline const std::string kScriptedScanner =
    "present=1\nkind=0\nserial=SN-77\nwidth=400\nheight=500\ntemplate_size=1024\ncapture_status=1\n";

// Processing calls with scripted answers; calls without a script go to the library.
class ScriptedProcessing : public image::ProcessingCalls {
 public:
  std::function<int(int* nfiq)> nfiq;
  std::function<int(std::span<const std::uint8_t>, std::span<const std::uint8_t>)> score;
  std::function<int(std::span<const std::uint8_t>, int* count)> minutiae;
  std::function<int(std::span<const std::uint8_t> out, int* length)> record;

  int Nfiq(int* out, std::span<const std::uint8_t> pixels, int width, int height) override {
    return nfiq ? nfiq(out) : ProcessingCalls::Nfiq(out, pixels, width, height);
  }
  int Score(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) override {
    return score ? score(a, b) : ProcessingCalls::Score(a, b);
  }
  int MinutiaeCount(std::span<const std::uint8_t> tpl, int* count) override {
    return minutiae ? minutiae(tpl, count) : ProcessingCalls::MinutiaeCount(tpl, count);
  }
  int ImageRecord(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels, int width,
                  int height, int compression, int finger, int impression, int certified) override {
    return record ? record(out, length)
                  : ProcessingCalls::ImageRecord(out, length, pixels, width, height, compression, finger, impression,
                                                 certified);
  }
};

// A stand-in service: serves connections one at a time, each answered by `answer` with the command word.
class StandInService {
 public:
  using Answer = std::function<void(const std::string& word, const platform::pipe::Connection&)>;
  explicit StandInService(Answer answer);
  ~StandInService();
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

 private:
  std::optional<platform::pipe::Listener> listener_;
  std::atomic<bool> ending_{false};
  std::filesystem::path socket_;
  std::thread thread_;
};

// Sends a status record with `connectionState` (serial "SN-STANDIN").
void SendStatus(const platform::pipe::Connection& connection, int connectionState);
void SendImage(const platform::pipe::Connection& connection, const protocol::ImageReply& reply);

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // SarnSvc with the CSD200 plug-in and the simulated scanner (finger after `fingerDelayMs`, negative never), the
  // simulator's `settings` ("CG4SIM_...=...") added.
  void StartCsd200(int fingerDelayMs = 0, const std::vector<std::string>& settings = {});
  // SarnSvc with the scripted plug-in running `script`.
  void StartScripted(const std::string& script, bool callLog = false);

  // Settings of a no-window capture in `mode` (data-request mode).
  void NoWindow(int dataRequestMode = 0, bool threeCaptures = false);

  // The result getters.
  ByteString Template() const;
  ByteString Image() const;
  ByteString Bmp() const;
  ByteString ImageRecord() const;
  int Width() const;
  int Height() const;

  // The fpgen impression `n` of the simulator's finger.
  static ByteString Impression(int n);

  // Expects every capture result to read empty.
  void ExpectEmptyResults() const;

  // A window-mode single-capture and then a three-capture session, each on a thread of its own: the window ends
  // by itself (within a generous bound), 0 with the results, the window's lock given back.
  void ExpectWindowSessionsEndWithTheirResults();

  service::testing::CallLog Calls() const { return service::testing::CallLog::Read(service_->CallLogPath()); }

  CoreHandle core_ = nullptr;
  std::unique_ptr<service::testing::ServiceProcess> service_;
  std::unique_ptr<platform::window::ScopedBoxRecorder> boxes_;
};

// A window run by a test's script on the caller's thread. It records redraws and end requests.
class ScriptedWindow final : public CaptureWindow {
 public:
  using Script = std::function<int(WindowSession&, ScriptedWindow&)>;
  ScriptedWindow(WindowSession& session, Script script, std::function<void(int)> onRedraw = nullptr)
      : session_(session), script_(std::move(script)), onRedraw_(std::move(onRedraw)) {}

  int RunModal() override { return script_(session_, *this); }
  void Redraw(int slot) override {
    if (onRedraw_) onRedraw_(slot);
  }
  void RequestEnd() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      endRequested_ = true;
    }
    wake_.notify_all();
  }

  // Waits up to `bound` for an end request; true when one came.
  bool WaitForEnd(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> hold(lock_);
    return wake_.wait_for(hold, bound, [&] { return endRequested_; });
  }
  bool EndRequested() {
    std::lock_guard<std::mutex> hold(lock_);
    return endRequested_;
  }

  // The usual window: shown at once, the result timer every 20 ms, prompts answered by `prompt`, until an ending
  // or an end request. `each` runs before every timer step and may end the window (true).
  static int RunTimer(WindowSession& session, ScriptedWindow& window, const Prompter& prompt,
                      const std::function<bool(WindowSession&)>& each = nullptr) {
    session.Shown();
    while (!window.WaitForEnd(std::chrono::milliseconds(20))) {
      if (each && each(session)) break;
      if (session.OnResultTimer(prompt)) break;
    }
    return 0;
  }

 private:
  WindowSession& session_;
  Script script_;
  std::function<void(int)> onRedraw_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool endRequested_ = false;
};

// Installs a window factory for the life of the object.
class ScopedWindowFactory {
 public:
  explicit ScopedWindowFactory(ScriptedWindow::Script script);
  ~ScopedWindowFactory();
  ScopedWindowFactory(const ScopedWindowFactory&) = delete;
  ScopedWindowFactory& operator=(const ScopedWindowFactory&) = delete;
  // Every slot the session asked its windows to redraw, in order.
  std::vector<int> Redraws() const {
    std::lock_guard<std::mutex> hold(lock_);
    return redraws_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<int> redraws_;
};

// Waits on `condition` with a bound of 20 s.
bool Eventually(const std::function<bool()>& condition);

}  // namespace sarn::core::session::testing
