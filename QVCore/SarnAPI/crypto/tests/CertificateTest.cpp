#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "crypto/Certificate.h"
#include "testkit/Openssl.h"

namespace sarn::core::crypto {
namespace {

std::string Format(std::string_view printed, std::size_t area = kExpiryDateArea) {
  std::vector<char> out(area, 'x');
  if (CXFormatCertificateDate(printed, out) != kCryptoOk) return "refused:" + std::string(out.empty() ? "" : out.data());
  return out.data();
}

TEST(CertificateDate, PrintedTimesBecomeEightDigits) {
  EXPECT_EQ(Format("Mar  5 10:20:30 2027 GMT"), "20270305");
  EXPECT_EQ(Format("Dec 31 23:59:59 9999 GMT"), "99991231");
  EXPECT_EQ(Format("Jan 10 00:00:00 2030 GMT"), "20300110");
  EXPECT_EQ(Format("  Feb   9   01:02:03   2031"), "20310209");
}

TEST(CertificateDate, TextThatIsNoTimeIsRefused) {
  for (const char* text : {"Bad time value", "Foo  5 10:20:30 2027 GMT", "Mar 32 10:20:30 2027 GMT",
                           "Mar  5 10:20:30 27 GMT", "Mar x 10:20:30 2027 GMT", ""}) {
    EXPECT_EQ(Format(text), "refused:") << text;
  }
  EXPECT_EQ(Format("Mar  5 10:20:30 2027 GMT", kExpiryDateArea - 1), "refused:");
}

// The date `openssl x509 -enddate` shows, as YYYYMMDD.
std::string OpensslExpiryDate(const std::filesystem::path& certificate) {
  const std::string printed = testkit::EndDate(certificate);
  char month[4] = {};
  int day = 0;
  int year = 0;
  std::sscanf(printed.c_str(), "%3s %d %*s %d", month, &day, &year);
  const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const int monthNumber = static_cast<int>(months.find(month)) / 3 + 1;
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, monthNumber, day);
  return text;
}

platform::clock::CalendarTime DayOf(std::string_view date, int shift) {
  using namespace std::chrono;
  const year_month_day base{year{std::stoi(std::string(date.substr(0, 4)))},
                            month{static_cast<unsigned>(std::stoi(std::string(date.substr(4, 2))))},
                            day{static_cast<unsigned>(std::stoi(std::string(date.substr(6, 2))))}};
  const year_month_day shifted{sys_days(base) + days(shift)};
  platform::clock::CalendarTime time;
  time.year = static_cast<int>(shifted.year());
  time.month = static_cast<int>(static_cast<unsigned>(shifted.month()));
  time.day = static_cast<int>(static_cast<unsigned>(shifted.day()));
  return time;
}

class Certificate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { keys_ = new testkit::TestKeyPair(testkit::MakeRsaKeyPair("uidai", 2048, 40)); }
  static void TearDownTestSuite() { delete keys_; }
  static testkit::TestKeyPair* keys_;
};
testkit::TestKeyPair* Certificate::keys_ = nullptr;

TEST_F(Certificate, ExpiryDateMatchesOpensslEndDate) {
  std::string printed;
  ASSERT_EQ(CXCertificateNotAfter(keys_->certificate, printed), kCryptoOk);
  EXPECT_EQ(printed, testkit::EndDate(keys_->certificate));
  std::array<char, kExpiryDateArea> date{};
  ASSERT_EQ(getCertificate(date, keys_->certificate), kCryptoOk);
  EXPECT_EQ(std::string(date.data()), OpensslExpiryDate(keys_->certificate));
}

TEST_F(Certificate, ValidThroughItsExpiryDate) {
  const std::string expiry = OpensslExpiryDate(keys_->certificate);
  EXPECT_EQ(CXIsCertificateExpired(keys_->certificate, DayOf(expiry, -1)), kCryptoOk);
  EXPECT_EQ(CXIsCertificateExpired(keys_->certificate, DayOf(expiry, 0)), kCryptoOk);
  EXPECT_EQ(CXIsCertificateExpired(keys_->certificate, DayOf(expiry, 1)), kCertificateExpired);
}

TEST_F(Certificate, MissingFileAndFileWithoutCertificate) {
  const auto absent = testkit::ScratchFolder() / "absent.cer";
  std::array<char, kExpiryDateArea> date{};
  std::string printed;
  EXPECT_EQ(getCertificate(date, absent), kCertificateNotFound);
  EXPECT_EQ(CXIsCertificateExpired(absent, DayOf("20260101", 0)), kCertificateNotFound);
  EXPECT_EQ(CXCertificateNotAfter(absent, printed), kCertificateInvalid);
  EXPECT_EQ(CXFileExists(absent), kFileNotReadable);

  EXPECT_EQ(CXFileExists(keys_->publicPem), kCryptoOk);
  EXPECT_EQ(getCertificate(date, keys_->publicPem), kCertificateInvalid);
  EXPECT_EQ(CXIsCertificateExpired(keys_->publicPem, DayOf("20260101", 0)), kCertificateInvalid);
  EXPECT_EQ(CXCertificateNotAfter(keys_->publicPem, printed), kCertificateInvalid);
}

}  // namespace
}  // namespace sarn::core::crypto
