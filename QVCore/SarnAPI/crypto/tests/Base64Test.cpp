#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/Base64.h"
#include "crypto/SecureBytes.h"
#include "testkit/Openssl.h"

namespace sarn::core::crypto {
namespace {

struct Vector {
  std::string input;
  std::string text;
};

// RFC 4648, section 10.
const std::vector<Vector> kRfcVectors = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},
                                         {"foo", "Zm9v"},   {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                         {"foobar", "Zm9vYmFy"}};

TEST(Base64, RfcVectorsFitTheirExactArea) {
  for (const auto& vector : kRfcVectors) {
    std::vector<char> area(vector.text.size() + 1, 'x');
    ASSERT_EQ(CXBase64Encode(AsBytes(vector.input), area), kCryptoOk) << vector.input;
    EXPECT_EQ(std::string(area.data()), vector.text);
  }
}

TEST(Base64, AreaOneShortGivesEmptyTextAndMinus411) {
  for (const auto& vector : kRfcVectors) {
    std::vector<char> area(vector.text.size(), 'x');
    if (area.empty()) {
      EXPECT_EQ(CXBase64Encode(AsBytes(vector.input), area), kBase64TooLong);
      continue;
    }
    EXPECT_EQ(CXBase64Encode(AsBytes(vector.input), area), kBase64TooLong) << vector.input;
    EXPECT_EQ(area[0], '\0');
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  testkit::ByteString all;
  for (int value = 0; value < 256; ++value) all.push_back(static_cast<std::uint8_t>(value));
  std::vector<char> area(*Base64TextLength(all.size()) + 1);
  ASSERT_EQ(CXBase64Encode(all, area), kCryptoOk);
  EXPECT_EQ(testkit::Base64Decode(area.data()), all);
  EXPECT_EQ(std::string(area.data()).find('\n'), std::string::npos);
}

TEST(Base64, LengthBeyondSigned32BitsIsRefused) {
  EXPECT_EQ(Base64TextLength(3), 4u);
  EXPECT_EQ(Base64TextLength(1'610'612'733), 2'147'483'644u);  // the text and its zero still fit INT32_MAX
  EXPECT_EQ(Base64TextLength(1'610'612'734), std::nullopt);
  EXPECT_FALSE(Base64TextLength(SIZE_MAX).has_value());
}

}  // namespace
}  // namespace sarn::core::crypto
