#include <gtest/gtest.h>

#include <algorithm>

#include "SealingFixture.h"
#include "sealing/Dispatchers.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing::testing {
namespace {

class UidaiBlock : public SealingTest {
 protected:
  std::string ExpectedPid(const ByteString& tpl, std::string_view type, std::string_view position,
                          std::string_view version = "2.0", std::string_view demo = "", std::string_view pv = "") {
    const std::string pid = "<Pid ts=\"" + TimeStamp() + "\" ver=\"" + std::string(version) + "\">" +
                            std::string(demo) + "<Bios><Bio type = \"" + std::string(type) + "\" posh = \"" +
                            std::string(position) + "\">" + Base64Of(tpl) + "</Bio></Bios>" + std::string(pv) +
                            "</Pid>";
    Secret(pid);
    return pid;
  }

  // Every sealed result of a UIDAI run, opened with openssl.
  void ExpectSealed(const std::string& pid) {
    EXPECT_EQ(fields_->terminalId.View(), "public");
    EXPECT_EQ(fields_->uidaiSessionKey.Length(), 344u);
    EXPECT_EQ(OpenSessionKey(fields_->uidaiSessionKey.View(), Keys().uidai.privateKey), SessionKey());
    EXPECT_EQ(OpenSessionKey(fields_->cxSessionKey.View(), Keys().partner.privateKey), SessionKey());
    EXPECT_EQ(OpenText(fields_->dataXml.View()), pid);
    const ByteString expectedCipher = testkit::AesEncrypt(SessionKey(), testkit::BytesOf(pid));
    EXPECT_EQ(testkit::Base64Decode(fields_->dataXml.View()), expectedCipher);
    EXPECT_EQ(fields_->hmacXml.Length(), 64u);
    const std::string hmac = OpenText(fields_->hmacXml.View());
    EXPECT_EQ(testkit::BytesOf(hmac), ExpectedHmacPlain(pid));
    EXPECT_EQ(fields_->cCertificateExpiryDate.View(), ExpectedExpiryDate());
    EXPECT_EQ(state_->results.encryptionTimeStamp.View(), TimeStamp());
  }
};

TEST_F(UidaiBlock, PidWithoutDemoAndPvOpensWithOpenssl) {
  const ByteString tpl = MakeTemplate(500);
  PutTemplate(tpl);
  ASSERT_EQ(SealUidaiBlock(*state_, *fields_, environment_), kSealOk);
  ExpectSealed(ExpectedPid(tpl, "FMR", "RIGHT_INDEX"));
  EXPECT_TRUE(LogLines(CoreErrorLogFile()).empty());
  EXPECT_TRUE(LogLines(CryptoLogFile()).empty());
}

TEST_F(UidaiBlock, DemoAndPvAreInsertedAndTheVersionEscaped) {
  const ByteString tpl = MakeTemplate(300);
  PutTemplate(tpl);
  const std::string demo = "<Demo lang=\"06\"><Pi ms=\"E\" name=\"A &amp; B\"/></Demo>";
  const std::string pv = "  <Pv otp='123456'/>\n";
  fields_->demoXml.Assign(demo);
  fields_->pvXml.Assign(pv);
  fields_->pidVersion.Assign("2.0\" x=\"<&'>");
  ASSERT_EQ(SealUidaiBlock(*state_, *fields_, environment_), kSealOk);
  ExpectSealed(ExpectedPid(tpl, "FMR", "RIGHT_INDEX", "2.0&quot; x=&quot;&lt;&amp;&apos;&gt;", demo, pv));
}

TEST_F(UidaiBlock, RecordTypeAndPositionNames) {
  struct Case {
    bool fmr;
    int position;
    std::string_view type;
    std::string_view name;
  };
  for (const Case& c : {Case{false, 0, "FIR", "UNKNOWN"}, Case{true, 10, "FMR", "LEFT_LITTLE"},
                        Case{true, 1, "FMR", "RIGHT_THUMB"}}) {
    const ByteString tpl = MakeTemplate(40 + static_cast<std::size_t>(c.position), c.fmr);
    PutTemplate(tpl);
    fields_->fingerId = c.position;
    ASSERT_EQ(SealUidaiBlock(*state_, *fields_, environment_), kSealOk);
    EXPECT_EQ(OpenText(fields_->dataXml.View()), ExpectedPid(tpl, c.type, c.name));
  }
}

TEST_F(UidaiBlock, CertificateOf4096BitsGives684Characters) {
  const testkit::TestKeyPair large = testkit::MakeRsaKeyPair("uidai4096", 4096);
  state_->settings.certificatePath.Assign(large.certificate.string());
  PutTemplate(MakeTemplate(100));
  ASSERT_EQ(SealUidaiBlock(*state_, *fields_, environment_), kSealOk);
  EXPECT_EQ(fields_->uidaiSessionKey.Length(), 684u);
  EXPECT_EQ(OpenSessionKey(fields_->uidaiSessionKey.View(), large.privateKey), SessionKey());
}

TEST_F(UidaiBlock, RefusedInputsWriteOnlyTheTerminalId) {
  struct Case {
    const char* what;
    std::size_t templateBytes;
    int position;
    const char* demo;
    const char* pv;
    std::int32_t code;
  };
  const Case cases[] = {
      {"empty template", 0, 2, "", "", kTemplateEmpty},
      {"position 11", 50, 11, "", "", kOutsideLimits},
      {"position -1", 50, -1, "", "", kOutsideLimits},
      {"two elements", 50, 2, "<Demo/><Demo/>", "", kBadXmlFragment},
      {"text only", 50, 2, "", "otp", kBadXmlFragment},
      {"unclosed", 50, 2, "<Demo><Pi>", "", kBadXmlFragment},
      {"comment", 50, 2, "<Demo><!-- x --></Demo>", "", kBadXmlFragment},
      {"bare ampersand", 50, 2, "", "<Pv otp=\"a&b\"/>", kBadXmlFragment},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.templateBytes > 0) PutTemplate(MakeTemplate(c.templateBytes));
    fields_->fingerId = c.position;
    fields_->demoXml.Assign(c.demo);
    fields_->pvXml.Assign(c.pv);
    EXPECT_EQ(SealUidaiBlock(*state_, *fields_, environment_), c.code) << c.what;
    EXPECT_EQ(fields_->terminalId.View(), "public") << c.what;
    ExpectNoSealedResults();
  }
}

TEST_F(UidaiBlock, StepFailuresReturnTheirCodesAndLogTheirLines) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::int32_t code;
    std::vector<std::string> coreLines;
  };
  const auto ecCertificate = testkit::ScratchFolder() / "ec.crt";
  ASSERT_EQ(testkit::RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                                 "-keyout", (testkit::ScratchFolder() / "ec.key").string(), "-out",
                                 ecCertificate.string(), "-days", "30", "-subj", "/CN=ec"}).exitCode, 0);
  const std::string sessionLine = "Unable to encrypt the session data using UIDAI Public key";
  std::vector<Case> cases;
  cases.push_back({"failed draw", [this] { environment_.random = [](auto) { return false; }; },
                   crypto::kRandomDrawFailed,
                   {"Unable to generate the session key for uidai", "generateUidaiSessionKey failed"}});
  cases.push_back({"missing certificate",
                   [this] { state_->settings.certificatePath.Assign("/nonexistent/uidai.cer"); },
                   crypto::kCertificateNotOpenedForRsa, {sessionLine, "formUidaiEncryptedSessionKey failed"}});
  cases.push_back({"EC certificate",
                   [this, ecCertificate] { state_->settings.certificatePath.Assign(ecCertificate.string()); },
                   kNoUidaiPublicKey, {sessionLine, "formUidaiEncryptedSessionKey failed"}});
  cases.push_back({"missing key file", [this] { state_->settings.keyFile.Assign("/nonexistent/k"); },
                   crypto::kKeyFileNotOpened, {"formCorvexEncryptedSessionKey failed"}});
  cases.push_back({"private key as key file",
                   [this] { state_->settings.keyFile.Assign(Keys().partner.privateKey.string()); },
                   crypto::kKeyFileNoRsaKey, {"formCorvexEncryptedSessionKey failed"}});
  for (const Case& c : cases) {
    SetUp();
    std::filesystem::remove(CoreErrorLogFile());
    PutTemplate(MakeTemplate(64));
    c.spoil();
    EXPECT_EQ(SealUidaiBlock(*state_, *fields_, environment_), c.code) << c.what;
    std::vector<std::string> texts;
    for (const auto& line : LogLines(CoreErrorLogFile())) texts.push_back(line.substr(line.find(']') + 1));
    EXPECT_EQ(texts, c.coreLines) << c.what;
    EXPECT_TRUE(fields_->dataXml.Empty()) << c.what;
  }
}

TEST_F(UidaiBlock, KeyFileFailureKeepsTheUidaiKeyWrittenBefore) {
  PutTemplate(MakeTemplate(64));
  state_->settings.keyFile.Assign("");
  EXPECT_EQ(SealUidaiBlock(*state_, *fields_, environment_), crypto::kKeyFileNotOpened);
  EXPECT_EQ(OpenSessionKey(fields_->uidaiSessionKey.View(), Keys().uidai.privateKey), SessionKey());
  EXPECT_TRUE(fields_->cxSessionKey.Empty());
}

}  // namespace
}  // namespace sarn::core::sealing::testing
