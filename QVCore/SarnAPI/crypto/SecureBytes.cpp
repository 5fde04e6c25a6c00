#include "crypto/SecureBytes.h"

#include <openssl/crypto.h>

namespace sarn::core::crypto {

void Cleanse(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

}  // namespace sarn::core::crypto
