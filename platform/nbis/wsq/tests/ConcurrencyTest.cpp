// The codec keeps no shared state: four threads encoding and decoding at once get the bytes of a lone call.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestImages.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

TEST(WsqConcurrency, FourThreadsWriteTheSameBytesAsOne) {
  const auto image = test::RidgeImage(160, 140);
  const auto alone = EncodeWsq(image.pixels, 160, 140, 500, {}, 1u << 24);
  ASSERT_EQ(alone.code, kWsqOk);
  const auto decodedAlone = DecodeWsq(alone.bytes, kDefaultMaxPixels);
  ASSERT_EQ(decodedAlone.code, kWsqOk);

  constexpr int kThreads = 4;
  std::vector<EncodeResult> encoded(kThreads);
  std::vector<DecodeResult> decoded(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      encoded[t] = EncodeWsq(image.pixels, 160, 140, 500, {}, 1u << 24);
      decoded[t] = DecodeWsq(encoded[t].bytes, kDefaultMaxPixels);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(encoded[t].bytes, alone.bytes) << t;
    EXPECT_EQ(decoded[t].image.pixels, decodedAlone.image.pixels) << t;
  }
}

}  // namespace
}  // namespace sarn::wsq
