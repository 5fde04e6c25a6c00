#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "crypto/Random.h"

namespace sarn::core::crypto {
namespace {

bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(GenerateKey, DefaultSourceDrawsFreshKeys) {
  std::array<std::uint8_t, 32> first{};
  std::array<std::uint8_t, 32> second{};
  ASSERT_EQ(CXGenerateKey(first, DrawPrivateRandom), kCryptoOk);
  ASSERT_EQ(CXGenerateKey(second, DrawPrivateRandom), kCryptoOk);
  EXPECT_FALSE(AllZero(first));
  EXPECT_NE(first, second);
}

TEST(GenerateKey, FailedDrawWipesTheBufferAndGivesMinus602) {
  std::array<std::uint8_t, 32> key{};
  key.fill(0xAA);
  const RandomSource halfThenFail = [](std::span<std::uint8_t> bytes) {
    std::fill(bytes.begin(), bytes.begin() + 16, 0x55);
    return false;
  };
  EXPECT_EQ(CXGenerateKey(key, halfThenFail), kRandomDrawFailed);
  EXPECT_TRUE(AllZero(key));
  const RandomSource throws = [](std::span<std::uint8_t>) -> bool { throw 1; };
  EXPECT_EQ(CXGenerateKey(key, throws), kRandomDrawFailed);
  EXPECT_EQ(CXGenerateKey(key, RandomSource{}), kRandomDrawFailed);
}

TEST(GenerateKey, NoBufferGivesMinus601) {
  EXPECT_EQ(CXGenerateKey(std::span<std::uint8_t>(), DrawPrivateRandom), kNoOutputBuffer);
}

TEST(TimeStamp, LocalTimeInSortableForm) {
  const auto now = std::chrono::system_clock::now();
  const platform::clock::CalendarTime local = platform::clock::ToLocal(now);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month, local.day,
                local.hour, local.minute, local.second);
  std::array<char, kTimeStampArea> text{};
  ASSERT_EQ(getTimeStamp(text, now), kCryptoOk);
  EXPECT_STREQ(text.data(), expected);
  EXPECT_EQ(std::strlen(text.data()), kTimeStampLength);
}

TEST(TimeStamp, AreaUnder20CharactersGivesMinus601) {
  std::array<char, kTimeStampArea - 1> small{};
  EXPECT_EQ(getTimeStamp(small, std::chrono::system_clock::now()), kNoOutputBuffer);
}

}  // namespace
}  // namespace sarn::core::crypto
