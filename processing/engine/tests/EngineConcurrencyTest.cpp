// Two threads that each start the engine, extract on the global context and stop it again: the start and stop
// are atomic, so of two overlapping rounds one runs and the other backs out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/EngineLifecycle.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"

namespace sarn::engine {
namespace {

constexpr int kRounds = 300;
constexpr int32_t kSide = 64;

struct Tally {
  std::atomic<int> ran{0};
  std::atomic<int> backedOut{0};
  std::atomic<int> unexpected{0};
};

void Rounds(Tally& tally) {
  std::vector<uint8_t> image(kSide * kSide, 128);
  std::vector<uint8_t> tpl(kEngineTemplateMaxBytes);
  for (int round = 0; round < kRounds; ++round) {
    const int32_t started = EngineInit();
    if (started == 0) {
      int32_t size = 0;
      const int32_t result = EngineEnhanceImage(kSide, kSide, image, 500, tpl, &size, nullptr);
      if (result != kEngineWeakForeground) tally.unexpected++;
      tally.ran++;
    } else {
      if (started != 1) tally.unexpected++;
      tally.backedOut++;
    }
    if (EngineTerminate() < 0) tally.unexpected++;
  }
}

TEST(EngineConcurrency, OverlappingStartsRunOrBackOutAndTheCountEndsAtZero) {
  Tally tally;
  std::thread first(Rounds, std::ref(tally));
  std::thread second(Rounds, std::ref(tally));
  first.join();
  second.join();
  EXPECT_EQ(tally.unexpected.load(), 0);
  EXPECT_EQ(tally.ran.load() + tally.backedOut.load(), 2 * kRounds);
  EXPECT_GT(tally.ran.load(), 0);
  EXPECT_EQ(EngineTerminate(), kEngineNoContext);
}

}  // namespace
}  // namespace sarn::engine
