// The partner's feature blocks. Mode 1 seals the template (and the image record) in an inner block with the
// finger, the person and the device, protected by a SHA-512 digest; mode 6 seals the unchanged template or
// record and puts the session id and time stamp beside the key. The session key is RSA-encrypted with the
// partner key file. Every sealer assumes the caller holds the state's lock.
#pragma once

#include <cstdint>

#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

// Mode 1 into the encrypted template buffer: 0, -105 (no template), -609, or the failing step's code.
std::int32_t sealFeatureTemplate(state::CoreState& state, state::InstanceFields& fields,
                                 const state::SealEnvironment& environment);
// Mode 1 into the encrypted image buffer: 0, -105 (no image record), -609, or the failing step's code.
std::int32_t sealFeatureImage(state::CoreState& state, state::InstanceFields& fields,
                              const state::SealEnvironment& environment);
// Mode 6 into the encrypted template buffer.
std::int32_t sealGdxTemplate(state::CoreState& state, state::InstanceFields& fields,
                             const state::SealEnvironment& environment);
// Mode 6 over the image record itself (the record is replaced by its sealed block).
std::int32_t sealGdxImage(state::CoreState& state, state::InstanceFields& fields,
                          const state::SealEnvironment& environment);

}  // namespace sarn::core::sealing
