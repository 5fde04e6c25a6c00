#include <gtest/gtest.h>

#include "crypto/Rsa.h"
#include "testkit/Openssl.h"

namespace sarn::core::crypto {
namespace {

using testkit::ByteString;

class Rsa : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { keys_ = new testkit::TestKeyPair(testkit::MakeRsaKeyPair("partner")); }
  static void TearDownTestSuite() { delete keys_; }

  static ByteString Secret() { return ByteString(32, 0x5A); }
  static ByteString Copy(const Bytes& bytes) { return ByteString(bytes.begin(), bytes.end()); }

  static testkit::TestKeyPair* keys_;
};
testkit::TestKeyPair* Rsa::keys_ = nullptr;

TEST_F(Rsa, KeyFileInDerAndPemOpensWithThePrivateKey) {
  for (const auto& file : {keys_->publicDer, keys_->publicPem}) {
    Bytes out;
    ASSERT_EQ(CXRsaEncryptWithKeyFile(Secret(), file, out), kCryptoOk) << file;
    EXPECT_EQ(out.size(), 256u);
    EXPECT_EQ(testkit::RsaDecrypt(keys_->privateKey, Copy(out)), Secret());
  }
}

TEST_F(Rsa, KeyFileWithoutSpkiRsaPublicKeyIsRefused) {
  const auto pkcs1 = testkit::ScratchFolder() / "pkcs1.pem";
  ASSERT_EQ(testkit::RunOpenssl({"rsa", "-in", keys_->privateKey.string(), "-RSAPublicKey_out", "-out",
                                 pkcs1.string()}).exitCode, 0);
  const auto ecKey = testkit::ScratchFolder() / "ec.key";
  const auto ecPublic = testkit::ScratchFolder() / "ec.pub.pem";
  ASSERT_EQ(testkit::RunOpenssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                                 ecKey.string()}).exitCode, 0);
  ASSERT_EQ(testkit::RunOpenssl({"pkey", "-in", ecKey.string(), "-pubout", "-out", ecPublic.string()}).exitCode, 0);
  const auto garbage = testkit::WriteScratchFile("garbage.pem", "not a key at all");
  for (const auto& file : {keys_->privateKey, keys_->certificate, pkcs1, ecPublic, garbage}) {
    Bytes out{1};
    EXPECT_EQ(CXRsaEncryptWithKeyFile(Secret(), file, out), kKeyFileNoRsaKey) << file;
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(Rsa, ChangedFileBytesAreReadAfresh) {
  const testkit::TestKeyPair other = testkit::MakeRsaKeyPair("other");
  const auto path = testkit::ScratchFolder() / "changing.pem";
  const auto certificatePath = testkit::ScratchFolder() / "changing.crt";
  Bytes out;
  for (const testkit::TestKeyPair* keys : {static_cast<const testkit::TestKeyPair*>(keys_), &other, 
                                           static_cast<const testkit::TestKeyPair*>(keys_)}) {
    std::filesystem::copy_file(keys->publicPem, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(keys->certificate, certificatePath, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(CXRsaEncryptWithKeyFile(Secret(), path, out), kCryptoOk);
    EXPECT_EQ(testkit::RsaDecrypt(keys->privateKey, Copy(out)), Secret());
    ASSERT_EQ(CXRsaEncryptWithCertificateFile(Secret(), certificatePath, out), kCryptoOk);
    EXPECT_EQ(testkit::RsaDecrypt(keys->privateKey, Copy(out)), Secret());
  }
  std::filesystem::remove(path);
  EXPECT_EQ(CXRsaEncryptWithKeyFile(Secret(), path, out), kKeyFileNotOpened);
}

TEST_F(Rsa, MissingOrEmptyKeyPathGivesMinus422) {
  Bytes out;
  EXPECT_EQ(CXRsaEncryptWithKeyFile(Secret(), testkit::ScratchFolder() / "absent.key", out), kKeyFileNotOpened);
  EXPECT_EQ(CXRsaEncryptWithKeyFile(Secret(), "", out), kKeyFileNotOpened);
}

TEST_F(Rsa, InputLongerThanModulusAllowsGivesMinus424) {
  Bytes out;
  EXPECT_EQ(CXRsaEncryptWithKeyFile(ByteString(246, 1), keys_->publicPem, out), kRsaEncryptFailed);
  EXPECT_EQ(CXRsaEncryptWithKeyFile(ByteString(245, 1), keys_->publicPem, out), kCryptoOk);
  EXPECT_EQ(CXRsaEncryptWithCertificateFile(ByteString(246, 1), keys_->certificate, out), kRsaEncryptFailed);
}

TEST_F(Rsa, CertificateKeyOpensWithThePrivateKey) {
  Bytes out;
  ASSERT_EQ(CXRsaEncryptWithCertificateFile(Secret(), keys_->certificate, out), kCryptoOk);
  EXPECT_EQ(out.size(), 256u);
  EXPECT_EQ(testkit::RsaDecrypt(keys_->privateKey, Copy(out)), Secret());
}

TEST_F(Rsa, CertificateOf4096BitsGivesA512ByteCiphertext) {
  const testkit::TestKeyPair large = testkit::MakeRsaKeyPair("large", 4096);
  Bytes out;
  ASSERT_EQ(CXRsaEncryptWithCertificateFile(Secret(), large.certificate, out), kCryptoOk);
  EXPECT_EQ(out.size(), 512u);
  EXPECT_EQ(testkit::RsaDecrypt(large.privateKey, Copy(out)), Secret());
}

TEST_F(Rsa, CertificateFailures) {
  const auto ecKey = testkit::ScratchFolder() / "ec.key";
  const auto ecCertificate = testkit::ScratchFolder() / "ec.crt";
  ASSERT_EQ(testkit::RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                                 "-keyout", ecKey.string(), "-out", ecCertificate.string(), "-days", "30", "-subj",
                                 "/CN=ec"}).exitCode, 0);
  Bytes out;
  EXPECT_EQ(CXRsaEncryptWithCertificateFile(Secret(), ecCertificate, out), kCertificateNoRsaKey);
  EXPECT_EQ(CXRsaEncryptWithCertificateFile(Secret(), keys_->publicPem, out), kCertificateNoRsaKey);
  EXPECT_EQ(CXRsaEncryptWithCertificateFile(Secret(), testkit::ScratchFolder() / "absent.crt", out),
            kCertificateNotOpenedForRsa);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace sarn::core::crypto
