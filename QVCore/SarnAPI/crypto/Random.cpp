#include "crypto/Random.h"

#include <openssl/rand.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "crypto/ErrorTextLog.h"
#include "crypto/SecureBytes.h"

namespace sarn::core::crypto {

bool DrawPrivateRandom(std::span<std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_priv_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

CryptoResultCode CXGenerateKey(std::span<std::uint8_t> key, const RandomSource& random) {
  if (key.data() == nullptr) {
    CryptoErrorLog("byKey unavailable to allocate memory");
    return kNoOutputBuffer;
  }
  Cleanse(key.data(), key.size());
  bool drawn = false;
  try {
    drawn = random && random(key);
  } catch (...) {
    drawn = false;
  }
  if (!drawn) {
    Cleanse(key.data(), key.size());
    CryptoErrorLog("Unable to draw the session key from the random generator\n");
    return kRandomDrawFailed;
  }
  return kCryptoOk;
}

CryptoResultCode getTimeStamp(std::span<char> out, platform::clock::TimePoint now) {
  if (out.data() == nullptr || out.size() < kTimeStampArea) {
    CryptoErrorLog("Unable to allocate memory for cTimeStamp in getTimeStamp function\n");
    return kNoOutputBuffer;
  }
  const platform::clock::CalendarTime local = platform::clock::ToLocal(now);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month, local.day, local.hour,
                local.minute, local.second);
  const std::size_t length = std::strlen(text);
  if (length + 1 > out.size()) {
    out[0] = '\0';
    return kNoOutputBuffer;
  }
  std::memcpy(out.data(), text, length + 1);
  return kCryptoOk;
}

}  // namespace sarn::core::crypto
