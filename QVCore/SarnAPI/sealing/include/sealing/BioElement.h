// The "Bio" elements that carry one template each, in Base64, inside the sealed XML texts.
#pragma once

#include <cstdint>
#include <span>

#include "crypto/SecureBytes.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

// "FMR" when the data begins with the characters F, M, R, else "FIR".
std::string_view RecordType(std::span<const std::uint8_t> data);

// The Base64 text of `data` appended to `out`; the crypto code when it cannot be made.
std::int32_t AppendBase64(std::span<const std::uint8_t> data, crypto::SecureText& out);

// <Bio type = "FMR" posh = "RIGHT_INDEX">...</Bio> of a PID text. The position must be 0..10.
std::int32_t formBioTag(const state::SealEnvironment& environment, std::span<const std::uint8_t> templateBytes,
                        int position, crypto::SecureText& element);

// <Bio nfiq = "3" na ="1" pos="LEFT_INDEX">...</Bio> of an Rbd text. The position must be 1..10.
std::int32_t formRbdBioTag(const state::SealEnvironment& environment, std::span<const std::uint8_t> templateBytes,
                           int position, int nfiq, int attempts, crypto::SecureText& element);

}  // namespace sarn::core::sealing
