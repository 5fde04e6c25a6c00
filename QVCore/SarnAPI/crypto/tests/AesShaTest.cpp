#include <gtest/gtest.h>

#include "crypto/Aes.h"
#include "crypto/Sha.h"
#include "testkit/Openssl.h"

namespace sarn::core::crypto {
namespace {

testkit::ByteString Pattern(std::size_t size, std::uint8_t seed) {
  testkit::ByteString bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return bytes;
}

TEST(Aes, CiphertextSizesAndBytesMatchOpenssl) {
  const testkit::ByteString key = Pattern(kSessionKeyBytes, 3);
  const std::pair<std::size_t, std::size_t> sizes[] = {{0, 16}, {15, 16}, {16, 32}, {32, 48}};
  for (const auto& [plain, cipher] : sizes) {
    const testkit::ByteString data = Pattern(plain, 11);
    Bytes out;
    ASSERT_EQ(CXAesEncrypt(data, key, out), kCryptoOk);
    EXPECT_EQ(out.size(), cipher) << plain;
    EXPECT_EQ(AesCiphertextLength(plain), cipher);
    EXPECT_EQ(testkit::ByteString(out.begin(), out.end()), testkit::AesEncrypt(key, data)) << plain;
    EXPECT_EQ(testkit::AesDecrypt(key, testkit::ByteString(out.begin(), out.end())), data);
  }
}

TEST(Aes, KeyOtherThan32BytesIsSetupFailure) {
  Bytes out{1, 2, 3};
  EXPECT_EQ(CXAesEncrypt(Pattern(20, 1), Pattern(31, 1), out), kAesSetupFailed);
  EXPECT_TRUE(out.empty());
}

TEST(Sha, DigestsMatchOpenssl) {
  const testkit::ByteString data = Pattern(1000, 5);
  Bytes out;
  ASSERT_EQ(CXSha(data, kSha256, out), kCryptoOk);
  EXPECT_EQ(testkit::ByteString(out.begin(), out.end()), testkit::Digest("sha256", data));
  ASSERT_EQ(CXSha(data, kSha512, out), kCryptoOk);
  EXPECT_EQ(out.size(), 64u);
  EXPECT_EQ(testkit::ByteString(out.begin(), out.end()), testkit::Digest("sha512", data));
}

TEST(Sha, OtherAlgorithmGivesMinus432AndNoDigest) {
  Bytes out{9};
  EXPECT_EQ(CXSha(Pattern(10, 1), 384, out), kShaBadAlgorithm);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace sarn::core::crypto
