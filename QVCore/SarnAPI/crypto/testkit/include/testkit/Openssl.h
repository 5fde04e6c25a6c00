// Test fixtures for the sealed blocks: runs the stock `openssl` program by argument vector (never a shell) in the
// test's scratch folder, makes keys and certificates with it, and reads back what the kit sealed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::testkit {

using ByteString = std::vector<std::uint8_t>;

// $SARN_TEST_DIR (the current folder when unset).
std::filesystem::path ScratchFolder();

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output
};

// Runs `openssl` with `arguments` in the scratch folder; standard input is empty.
ProgramRun RunOpenssl(const std::vector<std::string>& arguments);
// The same in `folder`.
ProgramRun RunOpensslIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// Files in the scratch folder.
std::filesystem::path WriteScratchFile(std::string_view name, const ByteString& bytes);
std::filesystem::path WriteScratchFile(std::string_view name, std::string_view text);
ByteString ReadBytes(const std::filesystem::path& file);

std::string HexOf(const ByteString& bytes);
ByteString Base64Decode(std::string_view text);  // empty on malformed text
ByteString BytesOf(std::string_view text);

// True when `line` opens with an error-log prefix "[month/day/year - hour:minute:second:ms]": numbers of one or
// two digits (a four-digit year, a millisecond of up to three digits).
bool HasErrorLogPrefix(std::string_view line);

// An RSA key pair and self-signed certificate made with `openssl`, with the public key in every file form the
// tests need.
struct TestKeyPair {
  std::filesystem::path privateKey;   // PKCS#8 PEM
  std::filesystem::path certificate;  // PEM X.509
  std::filesystem::path publicPem;    // SPKI PEM "PUBLIC KEY"
  std::filesystem::path publicDer;    // SPKI DER
};

// Makes "<name>.key", "<name>.crt", "<name>.pub.pem", "<name>.pub.der" (RSA of `bits`, valid `days`).
TestKeyPair MakeRsaKeyPair(std::string_view name, int bits = 2048, int days = 365);
// The same files in `folder`.
TestKeyPair MakeRsaKeyPairIn(const std::filesystem::path& folder, std::string_view name, int bits = 2048,
                             int days = 365);

// Decrypts an RSA PKCS#1 v1.5 ciphertext with `openssl pkeyutl -decrypt`.
ByteString RsaDecrypt(const std::filesystem::path& privateKey, const ByteString& ciphertext);
// AES-256-ECB with PKCS#7 padding through `openssl enc`.
ByteString AesDecrypt(const ByteString& key, const ByteString& ciphertext);
ByteString AesEncrypt(const ByteString& key, const ByteString& plaintext);
// `openssl dgst -sha256 -binary` or `-sha512`.
ByteString Digest(std::string_view algorithm, const ByteString& data);
// The "notAfter=" value of `openssl x509 -enddate`.
std::string EndDate(const std::filesystem::path& certificate);

}  // namespace sarn::testkit
