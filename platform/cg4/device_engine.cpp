// The simulated device's capture thread: empty preview frames until a finger is placed, then quality reports,
// finger frames, the taking-result notice and one result image.
#include <algorithm>
#include <iostream>

#include "device.h"
#include "finger_source.h"

namespace sarn::cg4sim {
namespace {

// Releases a held lock for the life of the object.
class Unlocked {
 public:
  explicit Unlocked(std::unique_lock<std::mutex>& lock) : lock_(lock) { lock_.unlock(); }
  ~Unlocked() { lock_.lock(); }
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  std::unique_lock<std::mutex>& lock_;
};

CG4Image ImageOf(const fpgen::GreyImage& frame) {
  CG4Image image{};
  image.data = frame.pixels.data();
  image.width = frame.width;
  image.height = frame.height;
  return image;
}

}  // namespace

bool Device::Current(std::uint64_t generation) const {
  return !quit_ && capture_.running && !capture_.silent && capture_.generation == generation;
}

bool Device::FingerDue() const {
  return capture_.fingerRequested || (capture_.fingerAt && Clock::now() >= *capture_.fingerAt);
}

void Device::StopCapture(Lock& lock) {
  if (capture_.running) {
    capture_.running = false;
    ++capture_.generation;
    changed_.notify_all();
  }
  WaitForOtherCallbacks(lock);
}

void Device::WaitForOtherCallbacks(Lock& lock) {
  const auto self = std::this_thread::get_id();
  changed_.wait(lock, [&] {
    return std::all_of(inCallback_.begin(), inCallback_.end(), [&](std::thread::id id) { return id == self; });
  });
}

std::int32_t Device::NextFramePeriodMs() {
  if (!stress_ || jitterMs_ <= 0) return framePeriodMs_;
  jitterState_ = jitterState_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return framePeriodMs_ + static_cast<std::int32_t>((jitterState_ >> 33) % static_cast<std::uint64_t>(jitterMs_ + 1));
}

bool Device::WaitFrame(Lock& lock, std::uint64_t generation) {
  const auto until = Clock::now() + std::chrono::milliseconds(NextFramePeriodMs());
  changed_.wait_until(lock, until, [&] { return !Current(generation); });
  return Current(generation);
}

template <typename Call>
bool Device::Deliver(Lock& lock, std::uint64_t generation, Call call) {
  if (!Current(generation)) return false;
  if (EffectivePresence() != CG4SIM_PRESENT) {
    capture_.silent = true;  // unplugged: this capture never ends by itself
    return false;
  }
  const Callbacks callbacks = callbacks_;
  const auto self = std::this_thread::get_id();
  inCallback_.push_back(self);
  {
    Unlocked unlocked(lock);
    try {
      call(callbacks);
    } catch (...) {
      std::cerr << "cg4sim: a callback threw; ignored\n";
    }
  }
  inCallback_.erase(std::find(inCallback_.begin(), inCallback_.end(), self));
  changed_.notify_all();
  return true;
}

bool Device::DeliverPreview(Lock& lock, std::uint64_t generation, const fpgen::GreyImage& frame) {
  const CG4Image image = ImageOf(frame);
  return Deliver(lock, generation, [&](const Callbacks& callbacks) {
    if (callbacks.preview != nullptr) callbacks.preview(callbacks.previewContext, image);
  });
}

void Device::EngineLoop() {
  Lock lock(mutex_);
  while (!quit_) {
    if (!capture_.running || capture_.silent) {
      changed_.wait(lock);
      continue;
    }
    const auto generation = capture_.generation;
    try {
      RunCapture(lock, generation);
    } catch (...) {
      if (!lock.owns_lock()) lock.lock();
      std::cerr << "cg4sim: capture failed inside the simulator; it delivers nothing more\n";
      if (capture_.generation == generation) capture_.silent = true;
    }
  }
}

void Device::RunCapture(Lock& lock, std::uint64_t generation) {
  while (!FingerDue()) {
    if (!WaitFrame(lock, generation)) return;
    if (FingerDue()) break;
    if (!DeliverPreview(lock, generation, emptyFrame_)) return;
  }
  const auto finger = TakeFinger(lock);
  if (!Current(generation)) return;
  if (!finger) {
    while (WaitFrame(lock, generation) && DeliverPreview(lock, generation, emptyFrame_)) {
    }
    return;
  }
  DeliverFinger(lock, generation, UpsideDown(*finger));
  if (Current(generation)) capture_.running = false;  // one result, then nothing
  changed_.notify_all();
}

std::optional<fpgen::GreyImage> Device::TakeFinger(Lock& lock) {
  FingerRequest request;
  request.frame = frame_;
  if (!request.frame && !imageFiles_.empty()) request.file = imageFiles_[nextImageFile_++ % imageFiles_.size()];
  request.seed = seed_;
  request.impression = capture_.index;
  std::optional<fpgen::GreyImage> finger;
  {
    Unlocked unlocked(lock);
    std::string error;
    finger = ProduceFinger(request, error);
    if (!finger) {
      std::cerr << "cg4sim: image file \"" << request.file << "\" refused (" << error
                << "); this capture gets no finger\n";
    }
  }
  if (finger) lastFinger_ = *finger;
  return finger;
}

void Device::DeliverFinger(Lock& lock, std::uint64_t generation, const fpgen::GreyImage& upsideDown) {
  for (std::int32_t quality : kQualityReports) {
    if (!WaitFrame(lock, generation)) return;
    const bool delivered = Deliver(lock, generation, [&](const Callbacks& callbacks) {
      if (callbacks.quality != nullptr) callbacks.quality(callbacks.qualityContext, CG4_OBJECTS_RIGHT, &quality, 1);
    });
    if (!delivered) return;
  }
  for (int frame = 0; frame < kFingerFrames; ++frame) {
    if (!WaitFrame(lock, generation) || !DeliverPreview(lock, generation, upsideDown)) return;
  }
  const std::int32_t frameNumber = ++frameNumber_;
  if (!WaitFrame(lock, generation)) return;
  const bool taken = Deliver(lock, generation, [&](const Callbacks& callbacks) {
    if (callbacks.taking != nullptr) callbacks.taking(callbacks.takingContext, frameNumber);
  });
  if (!taken || !WaitFrame(lock, generation)) return;
  DeliverResult(lock, generation, upsideDown);
  if (stress_ && Current(generation)) DeliverPreview(lock, generation, upsideDown);
}

void Device::DeliverResult(Lock& lock, std::uint64_t generation, const fpgen::GreyImage& upsideDown) {
  CG4Image image = ImageOf(upsideDown);
  if (resultKind_ == CG4SIM_RESULT_NULL_DATA) image.data = nullptr;
  if (resultKind_ == CG4SIM_RESULT_EMPTY) image.width = image.height = 0;
  const CG4ResultExtra extra{frameNumber_, 0};
  capture_.resultGiven = true;  // the callback runs unlocked: a finger placed during it belongs to the next capture
  std::thread beside;
  if (stress_) {
    beside = std::thread([this, generation, &upsideDown] {
      try {
        Lock besideLock(mutex_);
        DeliverPreview(besideLock, generation, upsideDown);
      } catch (...) {
        std::cerr << "cg4sim: the stress frame beside the result failed\n";
      }
    });
  }
  Deliver(lock, generation, [&](const Callbacks& callbacks) {
    if (callbacks.result != nullptr) callbacks.result(callbacks.resultContext, CG4_OK, image, extra);
  });
  if (beside.joinable()) {
    Unlocked unlocked(lock);
    beside.join();
  }
}

}  // namespace sarn::cg4sim
