#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <sstream>

#include "crypto/Random.h"
#include "crypto/Rsa.h"
#include "crypto/Sha.h"
#include "crypto/ErrorTextLog.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "testkit/Openssl.h"

namespace sarn::core::crypto {
namespace {

std::string CryptoLogText() {
  const auto bytes = testkit::ReadBytes(platform::folders::SystemFolder() / kCryptoLogFileName);
  return std::string(bytes.begin(), bytes.end());
}

TEST(CryptoLog, LineHasUnpaddedLocalPrefixAndOneLineEnd) {
  platform::clock::CalendarTime time;
  time.year = 2027;
  time.month = 3;
  time.day = 5;
  time.hour = 4;
  time.minute = 7;
  time.second = 9;
  time.millisecond = 42;
  EXPECT_EQ(ErrorTextLine(time, "Invalid SHA algorithm\n"), "[3/5/2027 - 4:7:9:42]Invalid SHA algorithm\n");
  EXPECT_EQ(ErrorTextLine(time, "Certificate file is invalid"), "[3/5/2027 - 4:7:9:42]Certificate file is invalid\n");
}

TEST(CryptoLog, PrefixCheckOfTheTests) {
  EXPECT_TRUE(testkit::HasErrorLogPrefix("[12/31/2027 - 23:59:59:999]text"));
  EXPECT_TRUE(testkit::HasErrorLogPrefix("[3/5/2027 - 4:7:9:42]"));
  EXPECT_FALSE(testkit::HasErrorLogPrefix("[3/5/27 - 4:7:9:42]text"));
  EXPECT_FALSE(testkit::HasErrorLogPrefix("3/5/2027 - 4:7:9:42]text"));
  EXPECT_FALSE(testkit::HasErrorLogPrefix("[3/5/2027 4:7:9:42]text"));
}

TEST(CryptoLog, FailuresLandInTheSystemFolderOneLineEach) {
  Bytes out;
  CXSha({}, 1, out);
  CXGenerateKey(std::span<std::uint8_t>(), DrawPrivateRandom);
  CXRsaEncryptWithKeyFile(std::vector<std::uint8_t>(32), "", out);
  std::istringstream lines(CryptoLogText());
  std::vector<std::string> seen;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(testkit::HasErrorLogPrefix(line)) << line;
    seen.push_back(line.substr(line.find(']') + 1));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Invalid SHA algorithm", "byKey unavailable to allocate memory",
                                            "Unable to open the public key file"}));
}

TEST(CryptoLog, SuccessWritesNothing) {
  Bytes out;
  CXSha(std::vector<std::uint8_t>(5), kSha256, out);
  EXPECT_EQ(CryptoLogText(), "");
}

}  // namespace
}  // namespace sarn::core::crypto
