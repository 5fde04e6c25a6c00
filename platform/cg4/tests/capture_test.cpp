// The simulated device's captures: frames and reports on the library's threads, abort and de-initialisation
// that wait for running callbacks, unplug, images, stress mode.
#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cg4/CG4EssentialsApi.h"
#include "cg4/cg4sim.h"
#include "platform/testing/PollUntil.h"

namespace {

constexpr auto kBound = std::chrono::seconds(60);  // growing a finger under a sanitizer takes long

// Polls a state the device's threads change, up to the bound.
template <typename Condition>
bool WaitForDevice(Condition holds) {
  return sarn::platform::testing::PollUntil(holds, kBound, std::chrono::microseconds(100));
}

enum class Kind { Preview, Quality, Taking, Result };

struct Event {
  Kind kind;
  std::thread::id thread;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

// Records every callback; a test may add an action that runs inside a callback.
class Recorder {
 public:
  void Register() {
    ASSERT_EQ(CG4_Capture_RegisterCallbackPreviewImage(&Recorder::OnPreview, this), CG4_OK);
    ASSERT_EQ(CG4_Capture_RegisterCallbackTakingResultImage(&Recorder::OnTaking, this), CG4_OK);
    ASSERT_EQ(CG4_Capture_RegisterCallbackResultImage(&Recorder::OnResult, this), CG4_OK);
    ASSERT_EQ(CG4_Capture_RegisterCallbackObjectQuality(&Recorder::OnQuality, this), CG4_OK);
  }

  bool WaitFor(const std::function<bool(const std::vector<Event>&)>& done) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kBound, [&] { return done(events_); });
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  static std::size_t Count(const std::vector<Event>& events, Kind kind) {
    std::size_t count = 0;
    for (const auto& event : events) count += event.kind == kind ? 1 : 0;
    return count;
  }
  std::function<void(Kind)> inside;  // set before the capture starts
  std::atomic<int> running{0};

 private:
  void Add(Event event) {
    ++running;
    if (inside) inside(event.kind);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(std::move(event));
    }
    changed_.notify_all();
    --running;
  }
  static Event Framed(Kind kind, const CG4Image& image) {
    Event event{kind, std::this_thread::get_id(), image.width, image.height, {}};
    if (image.data != nullptr && image.width > 0 && image.height > 0) {
      event.pixels.assign(image.data, image.data + static_cast<std::size_t>(image.width) * image.height);
    }
    return event;
  }
  static void OnPreview(void* context, CG4Image image) {
    static_cast<Recorder*>(context)->Add(Framed(Kind::Preview, image));
  }
  static void OnTaking(void* context, int32_t) {
    static_cast<Recorder*>(context)->Add(Event{Kind::Taking, std::this_thread::get_id(), 0, 0, {}});
  }
  static void OnResult(void* context, int32_t, CG4Image image, CG4ResultExtra) {
    static_cast<Recorder*>(context)->Add(Framed(Kind::Result, image));
  }
  static void OnQuality(void* context, int32_t, const int32_t* qualities, int32_t count) {
    EXPECT_NE(qualities, nullptr);
    EXPECT_GE(count, 1);
    static_cast<Recorder*>(context)->Add(Event{Kind::Quality, std::this_thread::get_id(), 0, 0, {}});
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

bool HasResult(const std::vector<Event>& events) { return Recorder::Count(events, Kind::Result) > 0; }

std::vector<uint8_t> UpsideDown(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> flipped(pixels.size());
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                flipped.begin() + static_cast<std::ptrdiff_t>(height - 1 - row) * width);
  }
  return flipped;
}

std::vector<uint8_t> LastFinger() {
  std::vector<uint8_t> pixels(320 * 480);
  int32_t width = 0, height = 0;
  if (cg4sim_LastFingerImage(pixels.data(), static_cast<int32_t>(pixels.size()), &width, &height) != 320 * 480) {
    return {};
  }
  return pixels;
}

class Cg4Capture : public testing::Test {
 protected:
  void SetUp() override {
    cg4sim_Reset();
    cg4sim_SetFingerDelay(-1);
    cg4sim_SetFramePeriod(2);
    std::vector<uint8_t> frame(320 * 480);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 251);
    ASSERT_EQ(cg4sim_SetFrame(frame.data(), 320, 480), CG4SIM_OK);  // quicker than growing a finger
    ASSERT_EQ(CG4_Main_Initialize(CG4_FAMILY_CSD200), CG4_OK);
    recorder_.Register();
    int32_t width = 0, height = 0, horizontal = 0, vertical = 0;
    ASSERT_EQ(CG4_Capture_SetMode(1, 500, 1, 1, &width, &height, &horizontal, &vertical), CG4_OK);
  }
  void TearDown() override { cg4sim_Reset(); }

  // Captures once with the finger placed at once and returns what the callbacks saw.
  std::vector<Event> CaptureOnce() {
    cg4sim_PlaceFinger();
    EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
    EXPECT_TRUE(recorder_.WaitFor(HasResult));
    EXPECT_TRUE(WaitIdle());
    return recorder_.Events();
  }
  static bool WaitIdle() { return WaitForDevice([] { return cg4sim_CaptureState() == CG4SIM_IDLE; }); }

  Recorder recorder_;
};

TEST_F(Cg4Capture, EmptyPreviewFramesUntilAFingerIsPlaced) {
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  ASSERT_TRUE(recorder_.WaitFor([](const auto& events) { return events.size() >= 3; }));
  for (const auto& event : recorder_.Events()) {
    EXPECT_EQ(event.kind, Kind::Preview);
    EXPECT_NE(event.thread, std::this_thread::get_id());
    EXPECT_EQ(event.width, 320);
    EXPECT_EQ(event.height, 480);
    EXPECT_EQ(event.pixels, std::vector<uint8_t>(320 * 480, 255));
  }
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_CAPTURING);
}

TEST_F(Cg4Capture, AFingerBringsQualityFramesTakingAndOneResultThenNothing) {
  const auto events = CaptureOnce();
  std::vector<Kind> kinds;
  for (const auto& event : events) {
    if (event.kind == Kind::Preview && kinds.empty()) continue;  // empty frames before the finger
    kinds.push_back(event.kind);
  }
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Quality, Kind::Quality, Kind::Quality, Kind::Preview, Kind::Preview,
                                      Kind::Taking, Kind::Result}));
  EXPECT_EQ(recorder_.Events().size(), events.size());
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_OK);  // the device is free for the next capture
}

TEST_F(Cg4Capture, FingerFramesAndResultAreTheFingerUpsideDown) {
  const auto events = CaptureOnce();
  const auto finger = LastFinger();
  ASSERT_FALSE(finger.empty());
  const auto expected = UpsideDown(finger, 320, 480);
  EXPECT_EQ(events.back().kind, Kind::Result);
  EXPECT_EQ(events.back().pixels, expected);
  EXPECT_EQ(events[events.size() - 3].pixels, expected);  // the last finger frame
}

TEST_F(Cg4Capture, SyntheticFingersAreImpressionsOfOneFingerPerCapture) {
  ASSERT_EQ(cg4sim_SetFrame(nullptr, 0, 0), CG4SIM_OK);
  CaptureOnce();
  const auto first = LastFinger();
  CaptureOnce();
  const auto second = LastFinger();
  EXPECT_NE(first, second);
  EXPECT_EQ(cg4sim_CaptureCount(), 2);

  cg4sim_Reset();
  cg4sim_SetFramePeriod(2);
  ASSERT_EQ(CG4_Main_Initialize(303), CG4_OK);
  recorder_.Register();
  int32_t w, h, x, y;
  ASSERT_EQ(CG4_Capture_SetMode(1, 500, 1, 1, &w, &h, &x, &y), CG4_OK);
  CaptureOnce();
  EXPECT_EQ(LastFinger(), first);  // same seed, same impression
}

TEST_F(Cg4Capture, AFrameHandedInIsServedAsTheFinger) {
  std::vector<uint8_t> frame(320 * 480);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i / 320);
  ASSERT_EQ(cg4sim_SetFrame(frame.data(), 320, 480), CG4SIM_OK);
  const auto events = CaptureOnce();
  EXPECT_EQ(events.back().pixels, UpsideDown(frame, 320, 480));
}

TEST_F(Cg4Capture, ResultKindsDeliverNullOrEmptyFrames) {
  ASSERT_EQ(cg4sim_SetResultKind(CG4SIM_RESULT_NULL_DATA), CG4SIM_OK);
  auto events = CaptureOnce();
  EXPECT_TRUE(events.back().pixels.empty());
  EXPECT_EQ(events.back().width, 320);
  ASSERT_EQ(cg4sim_SetResultKind(CG4SIM_RESULT_EMPTY), CG4SIM_OK);
  events = CaptureOnce();
  EXPECT_EQ(events.back().width, 0);
  EXPECT_EQ(events.back().height, 0);
}

TEST_F(Cg4Capture, ImageFilesAreServedInTurnAndBadOnesGiveNoFinger) {
  const std::filesystem::path folder = std::getenv("SARN_TEST_DIR");
  const auto write = [&](const char* name, char fill, int width) {
    std::ofstream(folder / name, std::ios::binary)
        << "P5\n" << width << " 480\n255\n" << std::string(static_cast<std::size_t>(width) * 480, fill);
    return (folder / name).string();
  };
  const auto a = write("a.pgm", 'a', 320), b = write("b.pgm", 'b', 320), bad = write("bad.pgm", 'x', 300);
  ASSERT_EQ(cg4sim_SetFrame(nullptr, 0, 0), CG4SIM_OK);
  ASSERT_EQ(cg4sim_SetImageFiles((a + ":" + b + ":" + bad).c_str()), CG4SIM_OK);
  CaptureOnce();
  EXPECT_EQ(LastFinger(), std::vector<uint8_t>(320 * 480, 'a'));
  CaptureOnce();
  EXPECT_EQ(LastFinger(), std::vector<uint8_t>(320 * 480, 'b'));

  testing::internal::CaptureStderr();
  cg4sim_PlaceFinger();
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  const auto before = recorder_.Events().size();
  ASSERT_TRUE(recorder_.WaitFor([&](const auto& events) { return events.size() >= before + 3; }));
  ASSERT_EQ(CG4_Capture_Abort(), CG4_OK);
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostics.find("bad.pgm"), std::string::npos) << diagnostics;
  const auto events = recorder_.Events();
  for (std::size_t i = before; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, Kind::Preview);
    EXPECT_EQ(events[i].pixels, std::vector<uint8_t>(320 * 480, 255));
  }
}

TEST_F(Cg4Capture, AfterAnUnplugNoResultComes) {
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  ASSERT_TRUE(recorder_.WaitFor([](const auto& events) { return !events.empty(); }));
  cg4sim_SetPresence(CG4SIM_ABSENT);
  cg4sim_PlaceFinger();
  ASSERT_TRUE(WaitForDevice([] { return cg4sim_CaptureState() == CG4SIM_CAPTURE_LOST; }));
  const auto events = recorder_.Events();
  for (const auto& event : events) EXPECT_EQ(event.kind, Kind::Preview);
  EXPECT_EQ(CG4_Capture_Abort(), CG4_OK);
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
}

TEST_F(Cg4Capture, FingerDelayPlacesTheFingerAfterStart) {
  cg4sim_SetFingerDelay(20);
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  EXPECT_TRUE(recorder_.WaitFor(HasResult));
}

struct StopCase {
  const char* name;
  std::function<int()> stop;
};

class StopWaits : public Cg4Capture, public testing::WithParamInterface<StopCase> {};

// A slow callback is running when the stop comes: the stop returns only after it, and nothing follows.
TEST_P(StopWaits, ForTheRunningCallback) {
  std::atomic<bool> slowStarted{false};
  recorder_.inside = [&](Kind) {
    slowStarted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow consumer
  };
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  ASSERT_TRUE(WaitForDevice([&] { return slowStarted.load(); }));
  EXPECT_EQ(GetParam().stop(), CG4_OK);
  EXPECT_EQ(recorder_.running.load(), 0);
  const auto count = recorder_.Events().size();
  EXPECT_EQ(cg4sim_CaptureState(), CG4SIM_IDLE);
  EXPECT_EQ(recorder_.Events().size(), count);
}

INSTANTIATE_TEST_SUITE_P(Calls, StopWaits,
                         testing::Values(StopCase{"abort", [] { return CG4_Capture_Abort(); }},
                                         StopCase{"deInitialise", [] { return CG4_Main_DeInitialize(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cg4Capture, CallsFromInsideACallbackNeitherBlockNorWaitForThemselves) {
  std::atomic<int> ledResult{-1};
  std::atomic<int> abortResult{-1};
  recorder_.inside = [&](Kind kind) {
    if (kind != Kind::Preview || abortResult != -1) return;
    ledResult = CG4_Controls_SetLEDs(2, 1);
    abortResult = CG4_Capture_Abort();
  };
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  ASSERT_TRUE(recorder_.WaitFor([](const auto& events) { return !events.empty(); }));
  EXPECT_TRUE(WaitIdle());
  EXPECT_EQ(ledResult.load(), 1);
  EXPECT_EQ(abortResult.load(), CG4_OK);
  EXPECT_EQ(cg4sim_GetLed(2), 1);
}

TEST_F(Cg4Capture, DeInitialiseFromInsideTheResultCallbackDropsTheCallbacks) {
  std::atomic<int> deInitialised{-1};
  recorder_.inside = [&](Kind kind) {
    if (kind == Kind::Result) deInitialised = CG4_Main_DeInitialize();
  };
  CaptureOnce();
  EXPECT_EQ(deInitialised.load(), CG4_OK);
  EXPECT_EQ(cg4sim_IsInitialized(), 0);
  EXPECT_EQ(CG4_Capture_Start(1, 1), CG4_ERROR_NOT_INITIALIZED);
}

TEST_F(Cg4Capture, AFingerPlacedWhileTheResultIsDeliveredIsForTheNextCapture) {
  recorder_.inside = [](Kind kind) {
    if (kind == Kind::Result) cg4sim_PlaceFinger();  // the capture has given its result: this finger is the next one's
  };
  CaptureOnce();
  recorder_.inside = nullptr;
  const std::size_t before = recorder_.Events().size();
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  EXPECT_TRUE(recorder_.WaitFor([before](const auto& events) {
    return std::count_if(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                         [](const Event& e) { return e.kind == Kind::Result; }) == 1;
  }));
}

TEST_F(Cg4Capture, DeInitialiseDropsTheCallbacks) {
  ASSERT_EQ(CG4_Main_DeInitialize(), CG4_OK);
  ASSERT_EQ(CG4_Main_Initialize(CG4_FAMILY_CSD200), CG4_OK);
  int32_t width = 0, height = 0, horizontal = 0, vertical = 0;
  ASSERT_EQ(CG4_Capture_SetMode(1, 500, 1, 1, &width, &height, &horizontal, &vertical), CG4_OK);
  cg4sim_PlaceFinger();
  ASSERT_EQ(CG4_Capture_Start(1, 1), CG4_OK);
  EXPECT_TRUE(WaitIdle());  // the capture ran to its result with nobody registered
  EXPECT_TRUE(recorder_.Events().empty());
}

TEST_F(Cg4Capture, StressModeSendsPreviewFramesBesideAndAfterTheResult) {
  cg4sim_SetStress(1, 3);
  const auto events = CaptureOnce();
  const std::vector<uint8_t> empty(320 * 480, 255);
  std::size_t previewsAfterFinger = 0;
  for (const auto& event : events) {
    if (event.kind == Kind::Preview && event.pixels != empty) ++previewsAfterFinger;
  }
  EXPECT_EQ(previewsAfterFinger, 4u);  // two finger frames, one beside the result, one after it
  EXPECT_EQ(events.back().kind, Kind::Preview);
  EXPECT_EQ(Recorder::Count(events, Kind::Result), 1u);
}

}  // namespace
