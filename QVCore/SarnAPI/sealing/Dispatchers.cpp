#include "sealing/Dispatchers.h"

#include <mutex>
#include <string>

#include "crypto/CryptoResult.h"
#include "logging/Logger.h"
#include "sealing/FeatureBlock.h"
#include "sealing/NpciBlock.h"
#include "sealing/SealResult.h"
#include "sealing/UidaiModule.h"

namespace sarn::core::sealing {
namespace {

using logging::Logger;

// Runs `build` under the state's lock; an exception becomes the allocation code with its log line.
template <typename Result, typename Build>
Result UnderLock(state::CoreState& state, std::string_view name, Result failure, Build build) {
  try {
    std::lock_guard<std::mutex> hold(state.lock);
    return build();
  } catch (...) {
    Logger::Error("$QVCore$ Exception Occurred in " + std::string(name));
    return failure;
  }
}

std::int32_t FirstFailure(std::int32_t first, std::int32_t second) { return first != kSealOk ? first : second; }

FeatureSealing RunFeatureBlocks(state::CoreState& state, state::InstanceFields& fields,
                                const state::SealEnvironment& environment) {
  Logger::Info("$QVCore$ Encryption Function calls...");
  const bool threeCaptures = state.settings.threeCaptureMode;
  FeatureSealing result;
  switch (state.settings.dataRequestMode) {
    case state::kModeFeature: {
      const std::int32_t templateCode = sealFeatureTemplate(state, fields, environment);
      const std::int32_t imageCode = sealFeatureImage(state, fields, environment);
      result.formValue = imageCode;
      result.outcome = threeCaptures ? FirstFailure(templateCode, imageCode) : templateCode;
      break;
    }
    case state::kModeFeatureGdx: {
      const std::int32_t templateCode = sealGdxTemplate(state, fields, environment);
      if (!threeCaptures) {
        result.formValue = result.outcome = templateCode;
        break;
      }
      const std::int32_t imageCode = sealGdxImage(state, fields, environment);
      result.formValue = imageCode;
      result.outcome = FirstFailure(templateCode, imageCode);
      break;
    }
    default:
      break;
  }
  return result;
}

}  // namespace

FeatureSealing SealFeatureBlocks(state::CoreState& state, state::InstanceFields& fields,
                                 const state::SealEnvironment& environment) {
  const FeatureSealing failed{crypto::kNoOutputBuffer, crypto::kNoOutputBuffer};
  return UnderLock(state, "FormFeatureEncryption", failed,
                   [&] { return RunFeatureBlocks(state, fields, environment); });
}

std::int32_t SealUidaiBlock(state::CoreState& state, state::InstanceFields& fields,
                            const state::SealEnvironment& environment) {
  return UnderLock(state, "FormUIDAIEncryption", crypto::kNoOutputBuffer, [&] {
    Logger::Info("$QVCore$ Encryption Function calls...");
    return UidaiModule(state, fields, environment).formUidaiBlock();
  });
}

std::int32_t SealNpciBlock(state::CoreState& state, state::InstanceFields& fields,
                           const state::SealEnvironment& environment) {
  return UnderLock(state, "FormNPCIEncryption", crypto::kNoOutputBuffer, [&] {
    Logger::Info("$QVCore$ Encryption Function calls...");
    return formNpciData(state, fields, environment);
  });
}

std::int32_t SealBestFingerBlock(state::CoreState& state, state::InstanceFields& fields,
                                 const state::SealEnvironment& environment, const BfdRecord& record) {
  return UnderLock(state, "FormBFDEncryption", crypto::kNoOutputBuffer,
                   [&] { return formBfdBlock(state, fields, environment, record); });
}

std::int32_t SealTwoFingerBlock(state::CoreState& state, state::InstanceFields& fields,
                                const state::SealEnvironment& environment, const TwoFingerInput& input) {
  return UnderLock(state, "FormTwoAuthentication", crypto::kNoOutputBuffer, [&] {
    Logger::Debug("$QVCore$ FormTwoAuthentication function call...");
    return formAuthenticationData(state, fields, environment, input);
  });
}

}  // namespace sarn::core::sealing
