// The two-finger block: a "Pid" text with the current attempt's "Bio" element and, when one is given, the
// previous attempt's, sealed like the UIDAI block with the partner key of the core folder's "public.key".
#pragma once

#include <cstdint>

#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

// The templates as the caller gives them, by pointer and length.
struct TwoFingerInput {
  const std::uint8_t* current = nullptr;
  int currentLength = 0;
  const std::uint8_t* previous = nullptr;
  int previousLength = 0;  // 0 or less: no previous attempt
  int previousFinger = 0;
};

// The whole run; 0 or the first failing step's code. Caller holds the state's lock.
std::int32_t formAuthenticationData(state::CoreState& state, state::InstanceFields& fields,
                                    const state::SealEnvironment& environment, const TwoFingerInput& input);

}  // namespace sarn::core::sealing
