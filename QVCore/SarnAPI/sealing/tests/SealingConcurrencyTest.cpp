#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SealingFixture.h"
#include "sealing/Dispatchers.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing::testing {
namespace {

class SealingConcurrency : public SealingTest {};

// Runs on several threads over one core state never overlap: the random draw opens a run, the time stamp
// (later in the same run) checks that no other run has opened since.
TEST_F(SealingConcurrency, RunsOverOneStateAreSerialised) {
  constexpr int kThreads = 4;
  constexpr int kRunsPerThread = 8;
  PutTemplate(MakeTemplate(200));
  std::atomic<int> open{0};
  std::atomic<int> overlaps{0};
  auto random = environment_.random;
  auto clock = environment_.clock;
  environment_.random = [&](std::span<std::uint8_t> bytes) {
    open.fetch_add(1);
    return random(bytes);
  };
  environment_.clock = [&] {
    if (open.fetch_sub(1) != 1) overlaps.fetch_add(1);
    return clock();
  };
  std::vector<std::unique_ptr<state::InstanceFields>> fields(kThreads);
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    fields[t] = std::make_unique<state::InstanceFields>();
    fields[t]->pidVersion.Assign("2.0");
    fields[t]->fingerId = t;
    threads.emplace_back([&, t] {
      for (int run = 0; run < kRunsPerThread; ++run) {
        if (SealUidaiBlock(*state_, *fields[t], environment_) != kSealOk) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], 0);
    EXPECT_EQ(OpenSessionKey(fields[t]->uidaiSessionKey.View(), Keys().uidai.privateKey), SessionKey());
    const std::string pid = OpenText(fields[t]->dataXml.View());
    Secret(pid);
    EXPECT_NE(pid.find("</Bio></Bios></Pid>"), std::string::npos);
  }
}

}  // namespace
}  // namespace sarn::core::sealing::testing
