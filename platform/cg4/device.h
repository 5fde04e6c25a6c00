// The simulated CSD200 behind the CG4 calls: one process-wide device with its state, its capture thread and
// what it logged. Every call takes the device's lock; callbacks run on the capture thread (and, in stress
// mode, on a helper thread beside it) with no lock held.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cg4/CG4EssentialsApi.h"
#include "cg4/cg4sim.h"
#include "fpgen/grey_image.h"
#include "settings.h"

namespace sarn::cg4sim {

inline constexpr std::size_t kCallLogEntries = 4096;
inline constexpr std::size_t kBeepLogEntries = 4096;
inline constexpr int kLedCount = 4;
inline constexpr int kMaxBeeperPattern = 15;
inline constexpr std::uint8_t kEmptyFramePixel = 255;
inline constexpr std::array<std::int32_t, 3> kQualityReports{35, 60, 85};
inline constexpr int kFingerFrames = 2;

struct Callbacks {
  CG4PreviewImageCallback preview = nullptr;
  void* previewContext = nullptr;
  CG4TakingResultImageCallback taking = nullptr;
  void* takingContext = nullptr;
  CG4ResultImageCallback result = nullptr;
  void* resultContext = nullptr;
  CG4ObjectQualityCallback quality = nullptr;
  void* qualityContext = nullptr;
};

struct DeviceTexts {
  std::array<char, CG4_DEVICE_MAKE_BYTES> make{};
  std::array<char, CG4_DEVICE_MODEL_BYTES> model{};
  std::array<char, CG4_DEVICE_SERIAL_BYTES> serialNumber{};
};

class Device {
 public:
  static Device& Instance();
  ~Device();

  // The CG4 calls.
  int Initialize(std::int32_t family);
  int DeInitialize();
  int GetDeviceInfo(CG4DeviceInfo* info);
  int GetRunningInfo(CG4RunningInfo* info);
  int GetConnectedScanner(std::int32_t* table);
  int SetMode(std::int32_t mode, std::int32_t resolution, std::int32_t first, std::int32_t second,
              std::int32_t* width, std::int32_t* height, std::int32_t* horizontal, std::int32_t* vertical);
  int Start(std::int32_t first, std::int32_t second);
  int Abort();
  int Calibrate();
  int Beep(std::int32_t pattern);
  int SetLed(std::int32_t led, std::int32_t on);
  int RegisterPreview(CG4PreviewImageCallback callback, void* context);
  int RegisterTakingResult(CG4TakingResultImageCallback callback, void* context);
  int RegisterResult(CG4ResultImageCallback callback, void* context);
  int RegisterQuality(CG4ObjectQualityCallback callback, void* context);

  // The control calls.
  void Reset();
  void SetPresence(std::int32_t presence);
  void SetControlFile(std::string path);
  void PlaceFinger();
  void SetFingerDelay(std::int32_t milliseconds);
  bool SetFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);
  void SetImageFiles(std::vector<std::string> files);
  void SetSeed(std::uint64_t seed);
  bool SetResultKind(std::int32_t kind);
  std::int32_t LastFingerImage(std::uint8_t* pixels, std::int32_t capacity, std::int32_t* width,
                               std::int32_t* height);
  void SetFramePeriod(std::int32_t milliseconds);
  void SetCalibrationTime(std::int32_t milliseconds);
  void SetStress(bool on, std::int32_t jitterMs);
  bool SetFault(std::int32_t ordinal, std::int32_t code, bool once);
  void ClearFaults();
  bool SetDeviceText(std::int32_t field, const char* text, std::int32_t length);
  bool SetRunningInfo(const std::int32_t* values, std::int32_t count);
  std::int32_t Led(std::int32_t led);
  bool IsInitialized();
  std::int32_t CaptureState();
  std::int32_t CaptureCount();
  std::int32_t Beeps(std::int32_t* patterns, std::int32_t capacity);
  std::int32_t Calls(Cg4SimCall* calls, std::int32_t capacity);
  void ClearCalls();
  void SetCallHook(Cg4SimCallHook hook, void* context);
  // Runs the call hook, if any, for a device call of `ordinal` that has just returned.
  void CallReturned(std::int32_t ordinal);

 private:
  using Lock = std::unique_lock<std::mutex>;
  using Clock = std::chrono::steady_clock;

  struct Capture {
    bool running = false;
    bool silent = false;  // the device was unplugged: no further callback of this capture
    std::uint64_t generation = 0;
    int index = 0;  // captures started before this one: the impression of the synthetic finger
    bool fingerRequested = false;
    bool resultGiven = false;  // the result is on its way: a finger placed now is for the next capture
    std::optional<Clock::time_point> fingerAt;
  };

  explicit Device(Settings settings);
  void RestoreLoadState();

  // Runs `body` unless a fault of `ordinal` answers in its place, and logs the call.
  template <typename Body>
  int Logged(Lock& lock, std::int32_t ordinal, std::initializer_list<std::int32_t> arguments, Body body);
  template <typename Callback>
  int RegisterCallback(std::int32_t ordinal, Callback callback, void* context, Callback Callbacks::*slot,
                       void* Callbacks::*contextSlot);
  void LogCall(std::int32_t ordinal, std::initializer_list<std::int32_t> arguments, std::int32_t result);
  std::int32_t EffectivePresence();

  // Capture thread.
  void StopCapture(Lock& lock);
  void WaitForOtherCallbacks(Lock& lock);
  void EngineLoop();
  void RunCapture(Lock& lock, std::uint64_t generation);
  bool Current(std::uint64_t generation) const;
  bool FingerDue() const;
  bool WaitFrame(Lock& lock, std::uint64_t generation);
  std::int32_t NextFramePeriodMs();
  std::optional<fpgen::GreyImage> TakeFinger(Lock& lock);
  void DeliverFinger(Lock& lock, std::uint64_t generation, const fpgen::GreyImage& upsideDown);
  void DeliverResult(Lock& lock, std::uint64_t generation, const fpgen::GreyImage& upsideDown);
  // Calls `call` with no lock held when the capture is still current and the device present; false otherwise.
  template <typename Call>
  bool Deliver(Lock& lock, std::uint64_t generation, Call call);
  bool DeliverPreview(Lock& lock, std::uint64_t generation, const fpgen::GreyImage& frame);

  const Settings loadSettings_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread engine_;
  bool quit_ = false;

  // Device state.
  std::int32_t presence_ = CG4SIM_PRESENT;
  std::string controlFile_;
  bool initialized_ = false;
  bool modeSet_ = false;
  Callbacks callbacks_;
  Capture capture_;
  std::vector<std::thread::id> inCallback_;
  std::array<std::int32_t, kLedCount + 1> leds_{};
  DeviceTexts texts_;
  std::array<std::int32_t, CG4_RUNNING_VALUES> running_{};

  // Configuration.
  std::int32_t fingerDelayMs_ = kDefaultFingerDelayMs;
  bool pendingFinger_ = false;
  std::int32_t framePeriodMs_ = kDefaultFramePeriodMs;
  std::int32_t calibrationMs_ = 0;
  bool stress_ = false;
  std::int32_t jitterMs_ = 0;
  std::uint64_t jitterState_ = 1;
  std::map<std::int32_t, Fault> faults_;
  std::shared_ptr<const fpgen::GreyImage> frame_;
  std::vector<std::string> imageFiles_;
  std::size_t nextImageFile_ = 0;
  std::uint64_t seed_ = kDefaultSeed;
  std::int32_t resultKind_ = CG4SIM_RESULT_FINGER;
  std::int32_t captureCount_ = 0;
  std::int32_t frameNumber_ = 0;
  const fpgen::GreyImage emptyFrame_;
  fpgen::GreyImage lastFinger_;

  // What the device did.
  std::deque<Cg4SimCall> calls_;
  std::deque<std::int32_t> beeps_;
  Cg4SimCallHook callHook_ = nullptr;
  void* callHookContext_ = nullptr;
};

}  // namespace sarn::cg4sim
