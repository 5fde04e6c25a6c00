#include "sealing/BestFingerBlock.h"

#include "crypto/SecureBytes.h"
#include "logging/Logger.h"
#include "sealing/BioElement.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/PartnerKeyPath.h"
#include "sealing/SealResult.h"
#include "sealing/SealingSteps.h"
#include "sealing/UidaiModule.h"
#include "sealing/XmlFragments.h"

namespace sarn::core::sealing {
namespace {

using logging::Logger;

std::int32_t CheckRecord(const state::SealEnvironment& environment, const BfdRecord& record) {
  for (int f = 1; f <= kBestFingerCount; ++f) {
    if (record.lengths[f] > static_cast<std::int32_t>(kBestFingerEntryBytes)) {
      CoreErrorLog(environment, "Best-finger template longer than 1024 bytes");
      return kOutsideLimits;
    }
  }
  return kSealOk;
}

std::int32_t formRbdDataTag(state::CoreState& state, state::InstanceFields& fields,
                            const state::SealEnvironment& environment, const BfdRecord& record,
                            std::span<const std::uint8_t> sessionKey, crypto::SecureText& rbd) {
  Logger::Debug("$QVCore$ Calculation the time stamp...");
  std::string stamp;
  if (const std::int32_t code = TakeTimeStamp(state, environment, stamp); code != kSealOk) return code;
  rbd = "<Rbd ts=\"";
  rbd += stamp;
  rbd += "\" ver=\"";
  rbd += EscapeXmlAttribute(fields.pidVersion.View());
  rbd += "\">";
  Logger::Debug("$QVCore$ Form the XML tag...");
  rbd += "<Bios>";
  for (int f = 1; f <= kBestFingerCount; ++f) {
    const auto templateBytes = BestFingerTemplate(record, f);
    if (!templateBytes) continue;
    crypto::SecureText element;
    const std::int32_t code = formRbdBioTag(environment, *templateBytes, f, record.nfiq[f], record.attempts[f],
                                            element);
    if (code != kSealOk) {
      CoreErrorLog(environment, "Unable to form the bioTag\n");
      return code;
    }
    rbd += element;
  }
  rbd += "</Bios></Rbd>";
  Logger::Debug("$QVCore$ Form XML Tag finish...");
  Logger::Debug("$QVCore$ Encoding the RBD Data...");
  return SealTextIntoDataXml(rbd, sessionKey, fields,
                             {"Unable to Encrypt the PID XML\n", "Unable to encode the PID XML\n"},
                             [&environment](std::string_view line) { CoreErrorLog(environment, line); });
}

}  // namespace

std::optional<std::span<const std::uint8_t>> BestFingerTemplate(const BfdRecord& record, int position) {
  if (position < 1 || position > kBestFingerCount) return std::nullopt;
  const std::int32_t length = record.lengths[position];
  if (length <= 0 || length > static_cast<std::int32_t>(kBestFingerEntryBytes)) return std::nullopt;
  return std::span<const std::uint8_t>(record.templates[position - 1], static_cast<std::size_t>(length));
}

std::int32_t formBfdBlock(state::CoreState& state, state::InstanceFields& fields,
                          const state::SealEnvironment& environment, const BfdRecord& record) {
  UidaiModule uidai(state, fields, environment);
  fields.terminalId.Assign(kTerminalId);
  if (const std::int32_t code = CheckRecord(environment, record); code != kSealOk) return code;
  uidai.SetPaths(std::string(state.settings.certificatePath.View()), CoreFolderKeyFile(state.settings));

  if (std::int32_t code = uidai.generateUidaiSessionKey(); code != kSealOk) return code;
  if (std::int32_t code = uidai.formUidaiEncryptedSessionKey(); code != kSealOk) return code;
  if (std::int32_t code = uidai.formCorvexEncryptedSessionKey(); code != kSealOk) {
    CoreErrorLog(environment, "formCorvexEncryptedSessionKey failed");
    return code;
  }
  crypto::SecureText rbd;
  if (std::int32_t code = formRbdDataTag(state, fields, environment, record, uidai.SessionKey(), rbd);
      code != kSealOk) {
    CoreErrorLog(environment, "formDataTag failed");
    return code;
  }
  uidai.SetText(std::move(rbd));
  if (std::int32_t code = uidai.formHmacTag(); code != kSealOk) {
    CoreErrorLog(environment, "formHmacTag failed");
    return code;
  }
  if (std::int32_t code = uidai.getUidaiExpiryDate(); code != kSealOk) {
    CoreErrorLog(environment, "getUidaiExpiryDate failed");
    return code;
  }
  return kSealOk;
}

}  // namespace sarn::core::sealing
