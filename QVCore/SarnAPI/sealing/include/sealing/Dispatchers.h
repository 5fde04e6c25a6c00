// The entry points of every sealing run. Each holds the state's lock for the whole run, lets no exception out,
// and returns the first failing step's code.
#pragma once

#include <cstdint>

#include "sealing/BestFingerBlock.h"
#include "sealing/TwoFingerBlock.h"
#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

struct FeatureSealing {
  // What FormFeatureEncryption returns: mode 1 the image block's code; mode 6 the image block's in
  // three-capture mode, else the template block's; other modes -1.
  std::int32_t formValue = kNoSealingModeValue;
  // What the capture session reports: the first failing block's code, where mode 1's image block counts only
  // in three-capture mode (a one-capture session has no image record).
  std::int32_t outcome = kNoSealingModeValue;

  static constexpr std::int32_t kNoSealingModeValue = -1;
};

FeatureSealing SealFeatureBlocks(state::CoreState& state, state::InstanceFields& fields,
                                 const state::SealEnvironment& environment);
std::int32_t SealUidaiBlock(state::CoreState& state, state::InstanceFields& fields,
                            const state::SealEnvironment& environment);
std::int32_t SealNpciBlock(state::CoreState& state, state::InstanceFields& fields,
                           const state::SealEnvironment& environment);
std::int32_t SealBestFingerBlock(state::CoreState& state, state::InstanceFields& fields,
                                 const state::SealEnvironment& environment, const BfdRecord& record);
std::int32_t SealTwoFingerBlock(state::CoreState& state, state::InstanceFields& fields,
                                const state::SealEnvironment& environment, const TwoFingerInput& input);

}  // namespace sarn::core::sealing
