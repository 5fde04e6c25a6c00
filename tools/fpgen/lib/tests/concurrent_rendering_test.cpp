// Fingers and impressions made on several threads at once (the first use of the shared filter bank included)
// are the same as made one at a time.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "fpgen/fpgen.h"

namespace fpgen {
namespace {

TEST(ConcurrentRendering, ThreadsGetTheSameBytes) {
  constexpr int kThreads = 3;
  std::vector<std::vector<std::uint8_t>> masters(kThreads), impressions(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const Finger finger = Finger::Make(6);
      masters[t] = finger.master().pixels;
      impressions[t] = finger.Render({3, 160, 240, {}}).value().image().pixels;
    });
  }
  for (auto& thread : threads) thread.join();
  const Finger alone = Finger::Make(6);
  const auto impression = alone.Render({3, 160, 240, {}});
  ASSERT_TRUE(impression.ok());
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(masters[t], alone.master().pixels) << t;
    EXPECT_EQ(impressions[t], impression.value().image().pixels) << t;
  }
}

}  // namespace
}  // namespace fpgen
