#include "sealing/TwoFingerBlock.h"

#include <span>
#include <vector>

#include "logging/Logger.h"
#include "sealing/BioElement.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/PartnerKeyPath.h"
#include "sealing/SealResult.h"
#include "sealing/SealingSteps.h"
#include "sealing/UidaiModule.h"

namespace sarn::core::sealing {
namespace {

using logging::Logger;

std::span<const std::uint8_t> Current(const TwoFingerInput& input) {
  return {input.current, static_cast<std::size_t>(input.currentLength)};
}
std::span<const std::uint8_t> Previous(const TwoFingerInput& input) {
  if (input.previousLength <= 0) return {};
  return {input.previous, static_cast<std::size_t>(input.previousLength)};
}

std::int32_t CheckInput(const state::SealEnvironment& environment, const state::InstanceFields& fields,
                        const TwoFingerInput& input) {
  if (input.current == nullptr || input.currentLength <= 0) {
    Logger::Error("$QVCore$ ISO Template is Empty");
    return kTemplateEmpty;
  }
  if (input.previousLength > 0 && input.previous == nullptr) {
    CoreErrorLog(environment, "Previous template missing for its length");
    return kOutsideLimits;
  }
  if (std::int32_t code = CheckTemplateInput(environment, Current(input), fields.fingerId); code != kSealOk) {
    return code;
  }
  if (input.previousLength > 0) {
    if (std::int32_t code = CheckTemplateInput(environment, Previous(input), input.previousFinger);
        code != kSealOk) {
      return code;
    }
  }
  return CheckXmlFragments(environment, fields);
}

std::int32_t formTwoFingerDataTag(state::CoreState& state, state::InstanceFields& fields,
                                  const state::SealEnvironment& environment, const TwoFingerInput& input,
                                  std::span<const std::uint8_t> sessionKey, crypto::SecureText& pid) {
  std::string stamp;
  if (std::int32_t code = TakeTimeStamp(state, environment, stamp); code != kSealOk) {
    CoreErrorLog(environment, "getTimeStamp failed");
    return code;
  }
  std::vector<crypto::SecureText> bios(input.previousLength > 0 ? 2 : 1);
  const std::span<const std::uint8_t> templates[] = {Current(input), Previous(input)};
  const int positions[] = {fields.fingerId, input.previousFinger};
  for (std::size_t i = 0; i < bios.size(); ++i) {
    if (std::int32_t code = formBioTag(environment, templates[i], positions[i], bios[i]); code != kSealOk) {
      Logger::Error("$QVCore$ formBioTag failed...");
      return code;
    }
  }
  pid = PidText(stamp, fields, bios);
  return SealTextIntoDataXml(pid, sessionKey, fields,
                             {"$QVCore$ Encryption failed for PIDXML...", "$QVCore$ Encoding failed for PIDXML..."},
                             [](std::string_view line) { Logger::Error(line); });
}

}  // namespace

std::int32_t formAuthenticationData(state::CoreState& state, state::InstanceFields& fields,
                                    const state::SealEnvironment& environment, const TwoFingerInput& input) {
  Logger::Debug("$QVCore$ formAuthenticationData Function begins...");
  UidaiModule uidai(state, fields, environment);
  fields.terminalId.Assign(kTerminalId);
  if (std::int32_t code = CheckInput(environment, fields, input); code != kSealOk) return code;
  uidai.SetPaths(std::string(state.settings.certificatePath.View()), CoreFolderKeyFile(state.settings));
  Logger::Debug("$QVCore$ generateUidaiSessionKey Function call...");

  static constexpr UidaiModule::Step kKeySteps[] = {
      {&UidaiModule::generateUidaiSessionKey, "$QVCore$ generateUidaiSessionKey function failed"},
      {&UidaiModule::formUidaiEncryptedSessionKey, "$QVCore$ formUidaiEncryptedSessionKey function failed"},
      {&UidaiModule::formCorvexEncryptedSessionKey, "$QVCore$ formCorvexEncryptedSessionKey function failed"},
  };
  if (std::int32_t code = uidai.RunSteps(kKeySteps, [](std::string_view line) { Logger::Error(line); });
      code != kSealOk) {
    return code;
  }
  crypto::SecureText pid;
  if (std::int32_t code = formTwoFingerDataTag(state, fields, environment, input, uidai.SessionKey(), pid);
      code != kSealOk) {
    Logger::Error("$QVCore$ formDataTag function failed");
    return code;
  }
  uidai.SetText(std::move(pid));
  if (std::int32_t code = uidai.formHmacTag(); code != kSealOk) {
    Logger::Error("$QVCore$ formHmacTag function failed");
    return code;
  }
  Logger::Debug("$QVCore$ getUidaiExpiryDate Function call...");
  if (std::int32_t code = uidai.getUidaiExpiryDate(); code != kSealOk) {
    Logger::Error("$QVCore$ getUidaiExpiryDate function failed");
    return code;
  }
  Logger::Debug("$QVCore$ scInstance->cCertificateExpiryDate is " + std::string(fields.cCertificateExpiryDate.View()));
  return kSealOk;
}

}  // namespace sarn::core::sealing
