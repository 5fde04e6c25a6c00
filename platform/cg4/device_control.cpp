// The control calls of the simulated device: what tests change and what they read back.
#include <algorithm>
#include <cstring>

#include "device.h"

namespace sarn::cg4sim {
namespace {

constexpr std::array<std::int32_t, 15> kOrdinals{
    CG4_ORDINAL_MAIN_INITIALIZE,        CG4_ORDINAL_MAIN_DEINITIALIZE,
    CG4_ORDINAL_MAIN_GET_DEVICE_INFO,   CG4_ORDINAL_MAIN_GET_RUNNING_INFO,
    CG4_ORDINAL_MAIN_GET_CONNECTED_SCANNER, CG4_ORDINAL_CAPTURE_SET_MODE,
    CG4_ORDINAL_CAPTURE_START,          CG4_ORDINAL_CAPTURE_ABORT,
    CG4_ORDINAL_CAPTURE_CALIBRATION,    CG4_ORDINAL_CONTROLS_BEEPER,
    CG4_ORDINAL_CONTROLS_SET_LEDS,      CG4_ORDINAL_REGISTER_PREVIEW_IMAGE,
    CG4_ORDINAL_REGISTER_TAKING_RESULT_IMAGE, CG4_ORDINAL_REGISTER_RESULT_IMAGE,
    CG4_ORDINAL_REGISTER_OBJECT_QUALITY};

// Copies the entries of a log, oldest first, up to `capacity`; returns how many the log holds.
template <typename Entry>
std::int32_t CopyLog(const std::deque<Entry>& log, Entry* out, std::int32_t capacity) {
  if (out != nullptr && capacity > 0) {
    const auto count = std::min<std::size_t>(log.size(), static_cast<std::size_t>(capacity));
    std::copy(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(count), out);
  }
  return static_cast<std::int32_t>(log.size());
}

template <std::size_t N>
void CopyText(std::array<char, N>& field, const char* text, std::int32_t length) {
  field.fill(0);
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(length), N);
  if (count > 0) std::memcpy(field.data(), text, count);
}

}  // namespace

void Device::Reset() {
  Lock lock(mutex_);
  initialized_ = false;  // no capture starts while the running one is stopped
  StopCapture(lock);
  RestoreLoadState();
  changed_.notify_all();
}

void Device::SetPresence(std::int32_t presence) {
  Lock lock(mutex_);
  if (presence >= CG4SIM_PRESENT && presence <= CG4SIM_QUERY_FAILS) presence_ = presence;
}

void Device::SetControlFile(std::string path) {
  Lock lock(mutex_);
  controlFile_ = std::move(path);
}

void Device::PlaceFinger() {
  Lock lock(mutex_);
  if (capture_.running && !capture_.resultGiven) capture_.fingerRequested = true;
  else pendingFinger_ = true;
  changed_.notify_all();
}

void Device::SetFingerDelay(std::int32_t milliseconds) {
  Lock lock(mutex_);
  fingerDelayMs_ = milliseconds;
}

bool Device::SetFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
  if (pixels == nullptr) {
    Lock lock(mutex_);
    frame_.reset();
    return true;
  }
  if (width <= 0 || height <= 0 ||
      static_cast<std::int64_t>(width) * height > static_cast<std::int64_t>(CG4SIM_MAX_FRAME_BYTES)) {
    return false;
  }
  auto frame = std::make_shared<fpgen::GreyImage>();
  frame->width = width;
  frame->height = height;
  frame->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  Lock lock(mutex_);
  frame_ = std::move(frame);
  return true;
}

void Device::SetImageFiles(std::vector<std::string> files) {
  Lock lock(mutex_);
  imageFiles_ = std::move(files);
  nextImageFile_ = 0;
}

void Device::SetSeed(std::uint64_t seed) {
  Lock lock(mutex_);
  seed_ = seed;
}

bool Device::SetResultKind(std::int32_t kind) {
  if (kind < CG4SIM_RESULT_FINGER || kind > CG4SIM_RESULT_EMPTY) return false;
  Lock lock(mutex_);
  resultKind_ = kind;
  return true;
}

std::int32_t Device::LastFingerImage(std::uint8_t* pixels, std::int32_t capacity, std::int32_t* width,
                                     std::int32_t* height) {
  Lock lock(mutex_);
  const auto bytes = lastFinger_.pixels.size();
  if (bytes == 0 || pixels == nullptr || capacity < 0 || bytes > static_cast<std::size_t>(capacity)) return -1;
  std::copy(lastFinger_.pixels.begin(), lastFinger_.pixels.end(), pixels);
  if (width != nullptr) *width = lastFinger_.width;
  if (height != nullptr) *height = lastFinger_.height;
  return static_cast<std::int32_t>(bytes);
}

void Device::SetFramePeriod(std::int32_t milliseconds) {
  Lock lock(mutex_);
  framePeriodMs_ = std::max(milliseconds, 0);
}

void Device::SetCalibrationTime(std::int32_t milliseconds) {
  Lock lock(mutex_);
  calibrationMs_ = std::max(milliseconds, 0);
}

void Device::SetStress(bool on, std::int32_t jitterMs) {
  Lock lock(mutex_);
  stress_ = on;
  jitterMs_ = std::max(jitterMs, 0);
}

bool Device::SetFault(std::int32_t ordinal, std::int32_t code, bool once) {
  if (std::find(kOrdinals.begin(), kOrdinals.end(), ordinal) == kOrdinals.end()) return false;
  Lock lock(mutex_);
  faults_[ordinal] = Fault{code, once};
  return true;
}

void Device::ClearFaults() {
  Lock lock(mutex_);
  faults_.clear();
}

bool Device::SetDeviceText(std::int32_t field, const char* text, std::int32_t length) {
  if (length < 0 || (text == nullptr && length > 0)) return false;
  Lock lock(mutex_);
  switch (field) {
    case 0: CopyText(texts_.make, text, length); return true;
    case 1: CopyText(texts_.model, text, length); return true;
    case 2: CopyText(texts_.serialNumber, text, length); return true;
    default: return false;
  }
}

bool Device::SetRunningInfo(const std::int32_t* values, std::int32_t count) {
  if (count < 0 || count > CG4_RUNNING_VALUES || (values == nullptr && count > 0)) return false;
  Lock lock(mutex_);
  running_.fill(0);
  std::copy(values, values + count, running_.begin());
  return true;
}

std::int32_t Device::Led(std::int32_t led) {
  Lock lock(mutex_);
  if (led < 1 || led > kLedCount) return 0;
  return leds_[static_cast<std::size_t>(led)];
}

bool Device::IsInitialized() {
  Lock lock(mutex_);
  return initialized_;
}

std::int32_t Device::CaptureState() {
  Lock lock(mutex_);
  if (!capture_.running) return CG4SIM_IDLE;
  return capture_.silent ? CG4SIM_CAPTURE_LOST : CG4SIM_CAPTURING;
}

std::int32_t Device::CaptureCount() {
  Lock lock(mutex_);
  return captureCount_;
}

std::int32_t Device::Beeps(std::int32_t* patterns, std::int32_t capacity) {
  Lock lock(mutex_);
  return CopyLog(beeps_, patterns, capacity);
}

std::int32_t Device::Calls(Cg4SimCall* calls, std::int32_t capacity) {
  Lock lock(mutex_);
  return CopyLog(calls_, calls, capacity);
}

void Device::ClearCalls() {
  Lock lock(mutex_);
  calls_.clear();
  beeps_.clear();
}

void Device::SetCallHook(Cg4SimCallHook hook, void* context) {
  Lock lock(mutex_);
  callHook_ = hook;
  callHookContext_ = context;
}

void Device::CallReturned(std::int32_t ordinal) {
  Lock lock(mutex_);
  const auto hook = callHook_;
  void* const context = callHookContext_;
  lock.unlock();
  if (hook != nullptr) hook(ordinal, context);
}

}  // namespace sarn::cg4sim
