#include "crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "crypto/ErrorTextLog.h"

namespace sarn::core::crypto {
namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CryptoResultCode Fail(Bytes& out, CryptoResultCode code, std::string_view line) {
  out.clear();
  CryptoErrorLog(line);
  return code;
}

}  // namespace

CryptoResultCode CXAesEncrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key, Bytes& out) {
  try {
    out.assign(data.size() + 2 * kAesBlockBytes, 0);
  } catch (...) {
    return Fail(out, kAesSetupFailed, "Unable to allocate memory for the AES output\n");
  }
  if (data.size() > static_cast<std::size_t>(INT_MAX - 2 * kAesBlockBytes)) {
    return Fail(out, kAesUpdateFailed, "Unable to update the EVP\n");
  }
  CipherContext context(EVP_CIPHER_CTX_new());
  // Padding (PKCS#7) is on by default; OpenSSL refuses a padding switch before the cipher is set.
  if (!context || key.size() != kSessionKeyBytes ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1) {
    return Fail(out, kAesSetupFailed, "Unable to initialize the AES\n");
  }
  int written = 0;
  if (EVP_EncryptUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1) {
    return Fail(out, kAesUpdateFailed, "Unable to update the EVP\n");
  }
  int last = 0;
  if (EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
    return Fail(out, kAesFinalFailed, "EVP_EncryptFinal_ex Function fails\n");
  }
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
  return kCryptoOk;
}

}  // namespace sarn::core::crypto
