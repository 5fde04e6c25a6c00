#include "SealingFixture.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "crypto/Base64.h"
#include "logging/LogFormat.h"
#include "logging/Logger.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "sealing/CoreErrorLog.h"

namespace sarn::core::sealing::testing {
namespace {

// 2027-03-05 14:07:09 UTC.
const platform::clock::TimePoint kFixedTime{std::chrono::seconds(1804255629)};

bool Contains(const std::string& haystack, const ByteString& needle) {
  if (needle.empty()) return false;
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The forms in which a secret could leak: a middle window of its raw bytes, its hex and its Base64.
std::vector<ByteString> LeakForms(const ByteString& secret) {
  const std::size_t window = std::min<std::size_t>(secret.size(), 12);
  const std::size_t start = (secret.size() - window) / 2;
  const ByteString middle(secret.begin() + static_cast<long>(start),
                          secret.begin() + static_cast<long>(start + window));
  const std::string hex = testkit::HexOf(middle);
  const std::string base64 = Base64Of(secret).substr(0, 16);
  return {middle, testkit::BytesOf(hex), testkit::BytesOf(Upper(hex)), testkit::BytesOf(base64)};
}

std::string ReadText(const std::filesystem::path& file) {
  const ByteString bytes = testkit::ReadBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string Base64Of(const ByteString& bytes) {
  std::vector<char> text(*crypto::Base64TextLength(bytes.size()) + 1);
  crypto::CXBase64Encode(bytes, text);
  return text.data();
}

TestKeys* SealingTest::keys_ = nullptr;

void SealingTest::SetUpTestSuite() {
  keys_ = new TestKeys{testkit::MakeRsaKeyPair("uidai"), testkit::MakeRsaKeyPair("partner"),
                       testkit::MakeRsaKeyPair("corefolder"), testkit::ScratchFolder() / "core"};
  std::filesystem::create_directories(keys_->coreFolder);
  std::filesystem::copy_file(keys_->core.publicPem, keys_->coreFolder / "public.key",
                             std::filesystem::copy_options::overwrite_existing);
}

void SealingTest::TearDownTestSuite() {
  delete keys_;
  keys_ = nullptr;
}

void SealingTest::SetUp() {
  logging::Logger::SetMask(15);
  state_ = std::make_unique<state::CoreState>();
  fields_ = std::make_unique<state::InstanceFields>();
  environment_ = state::SealEnvironment::Default();
  environment_.random = [](std::span<std::uint8_t> bytes) {
    const ByteString key = SessionKey();
    if (bytes.size() != key.size()) return false;
    std::copy(key.begin(), key.end(), bytes.begin());
    return true;
  };
  environment_.clock = [] { return kFixedTime; };
  auto& settings = state_->settings;
  settings.certificatePath.Assign(Keys().uidai.certificate.string());
  settings.keyFile.Assign(Keys().partner.publicPem.string());
  settings.partnerKeyFile.Assign(Keys().partner.publicDer.string());
  settings.coreFolder.Assign(Keys().coreFolder.string());
  fields_->pidVersion.Assign("2.0");
  fields_->fingerId = 2;
  Secret(SessionKey());
}

void SealingTest::TearDown() { ExpectLogsHoldNoSecrets(); }

ByteString SealingTest::MakeTemplate(std::size_t size, bool fmr) {
  std::mt19937 generator(static_cast<unsigned>(size * 7919 + (fmr ? 1 : 0)));
  ByteString bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  const char* head = fmr ? "FMR" : "FIR";
  for (std::size_t i = 0; i < 3 && i < size; ++i) bytes[i] = static_cast<std::uint8_t>(head[i]);
  Secret(ByteString(bytes.begin() + static_cast<long>(std::min<std::size_t>(size, 3)), bytes.end()));
  return bytes;
}

void SealingTest::PutTemplate(const ByteString& bytes) { ASSERT_TRUE(state_->results.templateData.Assign(bytes)); }

ByteString SealingTest::SessionKey() {
  ByteString key(32);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xA0 + 3 * i);
  return key;
}

std::string SealingTest::TimeStamp() const {
  const auto local = platform::clock::ToLocal(kFixedTime);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month, local.day, local.hour,
                local.minute, local.second);
  return text;
}

ByteString SealingTest::OpenSessionKey(std::string_view base64, const std::filesystem::path& privateKey) {
  return testkit::RsaDecrypt(privateKey, testkit::Base64Decode(base64));
}

std::string SealingTest::OpenText(std::string_view base64) {
  const ByteString plain = testkit::AesDecrypt(SessionKey(), testkit::Base64Decode(base64));
  return std::string(plain.begin(), plain.end());
}

ByteString SealingTest::ExpectedHmacPlain(std::string_view text) {
  return testkit::Digest("sha256", testkit::BytesOf(text));
}

std::string SealingTest::ExpectedExpiryDate() {
  const std::string printed = testkit::EndDate(Keys().uidai.certificate);
  char month[4] = {};
  int day = 0;
  int year = 0;
  std::sscanf(printed.c_str(), "%3s %d %*s %d", month, &day, &year);
  const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, static_cast<int>(months.find(month)) / 3 + 1, day);
  return text;
}

std::vector<std::string> SealingTest::LogLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::filesystem::path SealingTest::CoreErrorLogFile() {
  return platform::folders::SystemFolder() / kCoreErrorLogFileName;
}
std::filesystem::path SealingTest::CryptoLogFile() { return platform::folders::SystemFolder() / "ZRN-WOLK.log"; }
std::filesystem::path SealingTest::LoggerFile() {
  return logging::LogFile(logging::Logger::Flavour(), *platform::folders::TemporaryFolder());
}

void SealingTest::ExpectNoSealedResults() const {
  for (const auto* text : {&fields_->dataXml, &fields_->uidaiSessionKey, &fields_->cxSessionKey, &fields_->hmacXml,
                           &fields_->de63, &fields_->de127, &fields_->bfdXml}) {
    EXPECT_TRUE(text->Empty());
  }
  EXPECT_TRUE(fields_->cCertificateExpiryDate.Empty());
  EXPECT_TRUE(state_->results.encryptionTimeStamp.Empty());
}

void SealingTest::ExpectLogsHoldNoSecrets() const {
  for (const auto& file : {CoreErrorLogFile(), CryptoLogFile()}) {
    for (const auto& line : LogLines(file)) EXPECT_TRUE(testkit::HasErrorLogPrefix(line)) << file << ": " << line;
  }
  for (const auto& file : {CoreErrorLogFile(), CryptoLogFile(), LoggerFile()}) {
    const std::string text = ReadText(file);
    for (const auto& secret : secrets_) {
      for (const auto& form : LeakForms(secret)) EXPECT_FALSE(Contains(text, form)) << "secret in " << file;
    }
  }
}

}  // namespace sarn::core::sealing::testing
