// The CG4 calls of the simulated device: state checks, their effects, and the call log.
#include "device.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

namespace sarn::cg4sim {
namespace {

constexpr std::array<const char*, 3> kDefaultTexts{"Cogent", "CSD200", "CSD200-SIM-0001"};

std::int32_t Flag(const void* pointer) { return pointer != nullptr ? 1 : 0; }

const char* Environment(const char* name) { return std::getenv(name); }

}  // namespace

Device& Device::Instance() {
  static Device device(ReadSettings(&Environment, std::cerr));
  return device;
}

Device::Device(Settings settings)
    : loadSettings_(std::move(settings)),
      emptyFrame_(fpgen::MakeGreyImage(CG4_FRAME_WIDTH, CG4_FRAME_HEIGHT, kEmptyFramePixel)) {
  RestoreLoadState();
}

Device::~Device() {
  {
    Lock lock(mutex_);
    quit_ = true;
    capture_.running = false;
    ++capture_.generation;
  }
  changed_.notify_all();
  if (engine_.joinable()) engine_.join();
}

void Device::RestoreLoadState() {
  presence_ = loadSettings_.presence;
  controlFile_ = loadSettings_.controlFile;
  initialized_ = false;
  modeSet_ = false;
  callbacks_ = {};
  leds_.fill(0);
  texts_ = {};
  std::strncpy(texts_.make.data(), kDefaultTexts[0], texts_.make.size() - 1);
  std::strncpy(texts_.model.data(), kDefaultTexts[1], texts_.model.size() - 1);
  std::strncpy(texts_.serialNumber.data(), kDefaultTexts[2], texts_.serialNumber.size() - 1);
  running_.fill(0);
  fingerDelayMs_ = loadSettings_.fingerDelayMs;
  pendingFinger_ = false;
  framePeriodMs_ = kDefaultFramePeriodMs;
  calibrationMs_ = 0;
  stress_ = false;
  jitterMs_ = 0;
  faults_ = loadSettings_.faults;
  frame_.reset();
  imageFiles_ = loadSettings_.imageFiles;
  nextImageFile_ = 0;
  seed_ = loadSettings_.seed;
  resultKind_ = CG4SIM_RESULT_FINGER;
  captureCount_ = 0;
  frameNumber_ = 0;
  lastFinger_ = {};
  calls_.clear();
  beeps_.clear();
  callHook_ = nullptr;
  callHookContext_ = nullptr;
}

void Device::LogCall(std::int32_t ordinal, std::initializer_list<std::int32_t> arguments, std::int32_t result) {
  Cg4SimCall call{};
  call.ordinal = ordinal;
  std::size_t index = 0;
  for (const auto argument : arguments) {
    if (index == CG4SIM_CALL_ARGUMENTS) break;
    call.arguments[index++] = argument;
  }
  call.result = result;
  if (calls_.size() == kCallLogEntries) calls_.pop_front();
  calls_.push_back(call);
}

template <typename Body>
int Device::Logged(Lock&, std::int32_t ordinal, std::initializer_list<std::int32_t> arguments, Body body) {
  std::int32_t result = 0;
  const auto fault = faults_.find(ordinal);
  if (fault != faults_.end()) {
    result = fault->second.code;
    if (fault->second.once) faults_.erase(fault);
  } else {
    result = body();
  }
  LogCall(ordinal, arguments, result);
  return result;
}

std::int32_t Device::EffectivePresence() {
  if (controlFile_.empty()) return presence_;
  std::ifstream file(controlFile_);
  std::string word;
  if (!(file >> word)) return presence_;
  return ParsePresence(word).value_or(presence_);
}

int Device::GetConnectedScanner(std::int32_t* table) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_MAIN_GET_CONNECTED_SCANNER, {Flag(table)}, [&] {
    if (table == nullptr) return static_cast<int>(CG4_ERROR_NULL_ARGUMENT);
    const auto presence = EffectivePresence();
    if (presence == CG4SIM_QUERY_FAILS) return static_cast<int>(CG4_ERROR_QUERY_FAILED);
    std::fill(table, table + CG4_SCANNER_TABLE_ENTRIES, 0);
    if (presence == CG4SIM_PRESENT) {
      table[0] = 1;
      table[CG4_SCANNER_TABLE_CSD200] = 1;
    }
    return static_cast<int>(CG4_OK);
  });
}

int Device::Initialize(std::int32_t family) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_MAIN_INITIALIZE, {family}, [&] {
    if (initialized_) return static_cast<int>(CG4_ERROR_ALREADY_INITIALIZED);
    if (family != CG4_FAMILY_CSD200) return static_cast<int>(CG4_ERROR_BAD_ARGUMENT);
    if (EffectivePresence() != CG4SIM_PRESENT) return static_cast<int>(CG4_ERROR_NO_DEVICE);
    initialized_ = true;
    modeSet_ = false;
    return static_cast<int>(CG4_OK);
  });
}

int Device::DeInitialize() {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_MAIN_DEINITIALIZE, {}, [&] {
    initialized_ = false;  // first, so that no capture can start while the running one is stopped
    modeSet_ = false;
    StopCapture(lock);
    callbacks_ = {};
    return static_cast<int>(CG4_OK);
  });
}

int Device::Calibrate() {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_CAPTURE_CALIBRATION, {}, [&] {
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    const auto until = Clock::now() + std::chrono::milliseconds(calibrationMs_);
    changed_.wait_until(lock, until, [&] { return quit_ || !initialized_; });
    return static_cast<int>(initialized_ ? CG4_OK : CG4_ERROR_NOT_INITIALIZED);
  });
}

int Device::SetMode(std::int32_t mode, std::int32_t resolution, std::int32_t first, std::int32_t second,
                    std::int32_t* width, std::int32_t* height, std::int32_t* horizontal, std::int32_t* vertical) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_CAPTURE_SET_MODE, {mode, resolution, first, second}, [&] {
    if (width == nullptr || height == nullptr || horizontal == nullptr || vertical == nullptr) {
      return static_cast<int>(CG4_ERROR_NULL_ARGUMENT);
    }
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    if (mode != CG4_MODE_FLAT_SINGLE || resolution != CG4_RESOLUTION_500_PPI || first != 1 || second != 1) {
      return static_cast<int>(CG4_ERROR_BAD_ARGUMENT);
    }
    if (capture_.running) return static_cast<int>(CG4_ERROR_BUSY);
    *width = CG4_FRAME_WIDTH;
    *height = CG4_FRAME_HEIGHT;
    *horizontal = CG4_RESOLUTION_500_PPI;
    *vertical = CG4_RESOLUTION_500_PPI;
    modeSet_ = true;
    return static_cast<int>(CG4_OK);
  });
}

int Device::Start(std::int32_t first, std::int32_t second) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_CAPTURE_START, {first, second}, [&] {
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    if (first != 1 || second != 1) return static_cast<int>(CG4_ERROR_BAD_ARGUMENT);
    if (!modeSet_) return static_cast<int>(CG4_ERROR_NO_MODE);
    if (capture_.running) return static_cast<int>(CG4_ERROR_BUSY);
    if (EffectivePresence() != CG4SIM_PRESENT) return static_cast<int>(CG4_ERROR_NO_DEVICE);
    capture_.running = true;
    capture_.silent = false;
    ++capture_.generation;
    capture_.fingerRequested = pendingFinger_;
    capture_.resultGiven = false;
    pendingFinger_ = false;
    capture_.fingerAt.reset();
    if (fingerDelayMs_ >= 0) capture_.fingerAt = Clock::now() + std::chrono::milliseconds(fingerDelayMs_);
    capture_.index = captureCount_++;
    if (!engine_.joinable()) engine_ = std::thread([this] { EngineLoop(); });
    changed_.notify_all();
    return static_cast<int>(CG4_OK);
  });
}

int Device::Abort() {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_CAPTURE_ABORT, {}, [&] {
    StopCapture(lock);
    return static_cast<int>(CG4_OK);
  });
}

int Device::Beep(std::int32_t pattern) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_CONTROLS_BEEPER, {pattern}, [&] {
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    if (pattern < 0 || pattern > kMaxBeeperPattern) return static_cast<int>(CG4_ERROR_BAD_ARGUMENT);
    if (beeps_.size() == kBeepLogEntries) beeps_.pop_front();
    beeps_.push_back(pattern);
    return static_cast<int>(CG4_OK);
  });
}

int Device::SetLed(std::int32_t led, std::int32_t on) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_CONTROLS_SET_LEDS, {led, on}, [&] {
    if (!initialized_ || led < 1 || led > kLedCount || (on != 0 && on != 1)) return 0;
    leds_[static_cast<std::size_t>(led)] = on;
    return 1;
  });
}

int Device::GetDeviceInfo(CG4DeviceInfo* info) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_MAIN_GET_DEVICE_INFO, {Flag(info)}, [&] {
    if (info == nullptr) return static_cast<int>(CG4_ERROR_NULL_ARGUMENT);
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    std::memset(info, 0, sizeof *info);
    info->recordSize = static_cast<std::int32_t>(sizeof *info);
    std::memcpy(info->make, texts_.make.data(), texts_.make.size());
    std::memcpy(info->model, texts_.model.data(), texts_.model.size());
    std::memcpy(info->serialNumber, texts_.serialNumber.data(), texts_.serialNumber.size());
    return static_cast<int>(CG4_OK);
  });
}

int Device::GetRunningInfo(CG4RunningInfo* info) {
  Lock lock(mutex_);
  return Logged(lock, CG4_ORDINAL_MAIN_GET_RUNNING_INFO, {Flag(info)}, [&] {
    if (info == nullptr) return static_cast<int>(CG4_ERROR_NULL_ARGUMENT);
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    std::copy(running_.begin(), running_.end(), info->values);
    return static_cast<int>(CG4_OK);
  });
}

template <typename Callback>
int Device::RegisterCallback(std::int32_t ordinal, Callback callback, void* context, Callback Callbacks::*slot,
                             void* Callbacks::*contextSlot) {
  Lock lock(mutex_);
  return Logged(lock, ordinal, {Flag(reinterpret_cast<void*>(callback)), Flag(context)}, [&] {
    if (!initialized_) return static_cast<int>(CG4_ERROR_NOT_INITIALIZED);
    callbacks_.*slot = callback;
    callbacks_.*contextSlot = context;
    return static_cast<int>(CG4_OK);
  });
}

int Device::RegisterPreview(CG4PreviewImageCallback callback, void* context) {
  return RegisterCallback(CG4_ORDINAL_REGISTER_PREVIEW_IMAGE, callback, context, &Callbacks::preview,
                          &Callbacks::previewContext);
}

int Device::RegisterTakingResult(CG4TakingResultImageCallback callback, void* context) {
  return RegisterCallback(CG4_ORDINAL_REGISTER_TAKING_RESULT_IMAGE, callback, context, &Callbacks::taking,
                          &Callbacks::takingContext);
}

int Device::RegisterResult(CG4ResultImageCallback callback, void* context) {
  return RegisterCallback(CG4_ORDINAL_REGISTER_RESULT_IMAGE, callback, context, &Callbacks::result,
                          &Callbacks::resultContext);
}

int Device::RegisterQuality(CG4ObjectQualityCallback callback, void* context) {
  return RegisterCallback(CG4_ORDINAL_REGISTER_OBJECT_QUALITY, callback, context, &Callbacks::quality,
                          &Callbacks::qualityContext);
}

}  // namespace sarn::cg4sim
