// NPCI's data elements: DE63 carries the encrypted PID text, DE127 the encrypted session key, the certificate's
// expiry date and the "Hmac". Each sub-field is a three-digit tag, a three-digit length and the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

// Longest value a sub-field's three length digits describe here (DE63's total must stay a length plus 6).
inline constexpr std::size_t kLargestDe63Value = 998;
inline constexpr std::size_t kLargestDe127Value = 999;

// "%d" of L + 6, "001", "%03d" of L and the text; nullopt over 998 characters.
std::optional<std::string> PackDe63(std::string_view dataXml);

// "001" key, "002" expiry date, "003" Hmac, each with "%03d" of its length; nullopt when one is over 999.
std::optional<std::string> PackDe127(std::string_view sessionKey, std::string_view expiryDate,
                                     std::string_view hmac);

// The UIDAI run, then both elements; the UIDAI fields it packed are cleared. Caller holds the state's lock.
std::int32_t formNpciData(state::CoreState& state, state::InstanceFields& fields,
                          const state::SealEnvironment& environment);

}  // namespace sarn::core::sealing
