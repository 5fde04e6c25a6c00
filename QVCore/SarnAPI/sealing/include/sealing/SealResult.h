// Result codes of the sealing builders, beside the crypto helpers' codes which they pass on.
#pragma once

#include <cstdint>

namespace sarn::core::sealing {

inline constexpr std::int32_t kSealOk = 0;
inline constexpr std::int32_t kNoSealingMode = -1;       // feature dispatcher: a mode other than 1 and 6
inline constexpr std::int32_t kTemplateEmpty = -105;     // no template (or image record) to seal
inline constexpr std::int32_t kNpciTooLong = -603;       // a DE63 or DE127 value of more than its digits allow
inline constexpr std::int32_t kNoUidaiPublicKey = -608;  // the UIDAI certificate gives no RSA public key
inline constexpr std::int32_t kOutsideLimits = -609;     // an input or block outside the builder's limits
inline constexpr std::int32_t kBadXmlFragment = -610;    // a Demo or Pv fragment that is not one element

}  // namespace sarn::core::sealing
