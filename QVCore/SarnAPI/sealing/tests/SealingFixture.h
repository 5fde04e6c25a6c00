// One fixture for every sealed block: keys and certificates made with `openssl` once per test program run, a
// fresh core state and instance per test, a session key and a clock fixed through the seal environment, and
// a check after every test that no log holds a key, a plaintext or a template.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "crypto/SecureBytes.h"
#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"
#include "testkit/Openssl.h"

namespace sarn::core::sealing::testing {

using testkit::ByteString;

// The kit's own Base64 of `bytes`.
std::string Base64Of(const ByteString& bytes);

struct TestKeys {
  testkit::TestKeyPair uidai;    // the UIDAI certificate
  testkit::TestKeyPair partner;  // SetKeyFileName and SetCorvexKeyFileName
  testkit::TestKeyPair core;     // "public.key" in the core folder
  std::filesystem::path coreFolder;
};

class SealingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static const TestKeys& Keys() { return *keys_; }

  // A template of `size` bytes that starts "FMR" (or "FIR" bytes), recorded as a secret.
  ByteString MakeTemplate(std::size_t size, bool fmr = true);
  void PutTemplate(const ByteString& bytes);
  // Marks bytes or text that must never reach a log.
  void Secret(const ByteString& bytes) { secrets_.push_back(bytes); }
  void Secret(std::string_view text) { secrets_.push_back(testkit::BytesOf(text)); }

  // The fixed session key every draw returns, and the time stamp text of the fixed clock.
  static ByteString SessionKey();
  std::string TimeStamp() const;

  // Decrypts a Base64 session key with `privateKey`.
  static ByteString OpenSessionKey(std::string_view base64, const std::filesystem::path& privateKey);
  // Decrypts a Base64 AES-256-ECB block under the fixed session key.
  static std::string OpenText(std::string_view base64);
  // `openssl dgst -sha256` of `text`, AES-encrypted under the fixed key: what the "Hmac" must hold.
  static ByteString ExpectedHmacPlain(std::string_view text);
  // YYYYMMDD of `openssl x509 -enddate` of the UIDAI certificate.
  static std::string ExpectedExpiryDate();

  // Lines of a log file (empty when the file is missing).
  static std::vector<std::string> LogLines(const std::filesystem::path& file);
  static std::filesystem::path CoreErrorLogFile();
  static std::filesystem::path CryptoLogFile();
  static std::filesystem::path LoggerFile();

  // Checks that an earlier part of a test wrote nothing to any result of the instance but `terminalId`.
  void ExpectNoSealedResults() const;

  std::unique_ptr<state::CoreState> state_;
  std::unique_ptr<state::InstanceFields> fields_;
  state::SealEnvironment environment_;

 private:
  void ExpectLogsHoldNoSecrets() const;
  static TestKeys* keys_;
  std::vector<ByteString> secrets_;
};

}  // namespace sarn::core::sealing::testing
