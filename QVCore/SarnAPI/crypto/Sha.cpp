#include "crypto/Sha.h"

#include <openssl/evp.h>

#include "crypto/ErrorTextLog.h"

namespace sarn::core::crypto {

CryptoResultCode CXSha(std::span<const std::uint8_t> data, int algorithm, Bytes& out) {
  out.clear();
  const EVP_MD* digest = algorithm == kSha256 ? EVP_sha256() : algorithm == kSha512 ? EVP_sha512() : nullptr;
  if (digest == nullptr) {
    CryptoErrorLog("Invalid SHA algorithm\n");
    return kShaBadAlgorithm;
  }
  try {
    out.assign(EVP_MAX_MD_SIZE, 0);
  } catch (...) {
    CryptoErrorLog("Unable to allocate memory for tempData in sha function\n");
    return kShaOutOfMemory;
  }
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, digest, nullptr) != 1) {
    out.clear();
    CryptoErrorLog("Unable to compute the digest in sha function\n");
    return kShaOutOfMemory;
  }
  out.resize(length);
  return kCryptoOk;
}

}  // namespace sarn::core::crypto
