#include "crypto/Rsa.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>
#include <string_view>

#include "OpenSslHandles.h"
#include "crypto/ErrorTextLog.h"

namespace sarn::core::crypto {
namespace {

using detail::FileRead;
using detail::KeyContext;
using detail::PublicKey;

constexpr std::string_view kSpkiPemName = "PUBLIC KEY";

struct RsaFailureLines {
  CryptoResultCode setupCode;
  std::string_view setup;
  std::string_view allocation;
  std::string_view encryption;
};

constexpr RsaFailureLines kKeyFileLines{kRsaEncryptFailed, "Unable to encrypt the data using RSA in rsaEncrypt\n",
                                        "Unable to allocate memory for tempData in rsaEncrypt function\n",
                                        "Unable to encrypt the data using RSA in rsaEncrypt\n"};
constexpr RsaFailureLines kCertificateLines{kRsaKeySetupFailed, "RSA Key assign failed\n",
                                            "Unable to allocate memory for temp out variable in rsa function\n",
                                            "Unable to encrypt the data in rsa encryption\n"};

CryptoResultCode Fail(Bytes& out, CryptoResultCode code, std::string_view line) {
  out.clear();
  ERR_clear_error();
  CryptoErrorLog(line);
  return code;
}

PublicKey ParseDerSpki(const std::uint8_t* data, std::size_t size) {
  const unsigned char* cursor = data;
  return PublicKey(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(size)));
}

// The first PEM block must be a SubjectPublicKeyInfo; PKCS#1 "RSA PUBLIC KEY" blocks are not taken.
PublicKey ParsePemSpki(const Bytes& fileBytes) {
  detail::Stream stream(BIO_new_mem_buf(fileBytes.data(), static_cast<int>(fileBytes.size())));
  if (!stream) return nullptr;
  char* name = nullptr;
  char* header = nullptr;
  unsigned char* body = nullptr;
  long bodySize = 0;
  PublicKey key;
  if (PEM_read_bio(stream.get(), &name, &header, &body, &bodySize) == 1 && kSpkiPemName == name) {
    key = ParseDerSpki(body, static_cast<std::size_t>(bodySize));
  }
  OPENSSL_free(name);
  OPENSSL_free(header);
  OPENSSL_free(body);
  return key;
}

PublicKey ParseKeyFile(const Bytes& fileBytes) {
  PublicKey key = ParseDerSpki(fileBytes.data(), fileBytes.size());
  if (!key) {
    ERR_clear_error();
    key = ParsePemSpki(fileBytes);
  }
  ERR_clear_error();
  if (key && EVP_PKEY_is_a(key.get(), "RSA") != 1) key.reset();
  return key;
}

CryptoResultCode EncryptUnder(EVP_PKEY* key, std::span<const std::uint8_t> data, const RsaFailureLines& lines,
                              Bytes& out) {
  KeyContext context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
    return Fail(out, lines.setupCode, lines.setup);
  }
  const int modulusBytes = EVP_PKEY_get_size(key);
  if (modulusBytes <= 0) return Fail(out, lines.setupCode, lines.setup);
  try {
    out.assign(static_cast<std::size_t>(modulusBytes), 0);
  } catch (...) {
    return Fail(out, kRsaOutOfMemory, lines.allocation);
  }
  std::size_t written = out.size();
  if (EVP_PKEY_encrypt(context.get(), out.data(), &written, data.data(), data.size()) <= 0 || written == 0) {
    return Fail(out, kRsaEncryptFailed, lines.encryption);
  }
  out.resize(written);
  return kCryptoOk;
}

}  // namespace

CryptoResultCode CXRsaEncryptWithKeyFile(std::span<const std::uint8_t> data, const std::filesystem::path& keyFile,
                                         Bytes& out) {
  out.clear();
  try {
    Bytes fileBytes;
    const FileRead read = detail::ReadKeyMaterialFile(keyFile, fileBytes);
    if (read == FileRead::NotOpened) return Fail(out, kKeyFileNotOpened, "Unable to open the public key file\n");
    PublicKey key = read == FileRead::Ok ? detail::CachedPublicKey(keyFile, fileBytes, ParseKeyFile) : nullptr;
    if (!key) return Fail(out, kKeyFileNoRsaKey, "Unable to convert the public key in rsaEncrypt function\n");
    return EncryptUnder(key.get(), data, kKeyFileLines, out);
  } catch (...) {
    return Fail(out, kRsaOutOfMemory, kKeyFileLines.allocation);
  }
}

CryptoResultCode CXRsaEncryptWithCertificateFile(std::span<const std::uint8_t> data,
                                                 const std::filesystem::path& certificateFile, Bytes& out) {
  out.clear();
  try {
    Bytes fileBytes;
    const FileRead read = detail::ReadKeyMaterialFile(certificateFile, fileBytes);
    if (read == FileRead::NotOpened) return Fail(out, kCertificateNotOpenedForRsa, "NO UIDAI public Certificate found\n");
    detail::Certificate certificate =
        read == FileRead::Ok ? detail::CachedCertificate(certificateFile, fileBytes) : nullptr;
    // The certificate's own key is used as it is: no copy of modulus and exponent into a new key is needed.
    EVP_PKEY* key = certificate ? X509_get0_pubkey(certificate.get()) : nullptr;
    ERR_clear_error();
    if (key == nullptr || EVP_PKEY_is_a(key, "RSA") != 1) {
      return Fail(out, kCertificateNoRsaKey, "Unable to get public key from certificate file\n");
    }
    return EncryptUnder(key, data, kCertificateLines, out);
  } catch (...) {
    return Fail(out, kRsaOutOfMemory, kCertificateLines.allocation);
  }
}

}  // namespace sarn::core::crypto
