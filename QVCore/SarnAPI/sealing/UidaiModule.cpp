#include "sealing/UidaiModule.h"

#include <array>

#include "crypto/Aes.h"
#include "crypto/Base64.h"
#include "crypto/Certificate.h"
#include "crypto/Random.h"
#include "crypto/Rsa.h"
#include "crypto/Sha.h"
#include "logging/Logger.h"
#include "sealing/BioElement.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/SealResult.h"
#include "sealing/SealingSteps.h"

namespace sarn::core::sealing {

using logging::Logger;

UidaiModule::UidaiModule(state::CoreState& state, state::InstanceFields& fields,
                         const state::SealEnvironment& environment)
    : state_(state), fields_(fields), environment_(environment), sessionKey_(crypto::kSessionKeyBytes, 0) {}

void UidaiModule::SetPaths(std::filesystem::path certificate, std::filesystem::path keyFile) {
  certificatePath_ = std::move(certificate);
  keyFilePath_ = std::move(keyFile);
}

std::int32_t UidaiModule::generateUidaiSessionKey() {
  const std::int32_t code = crypto::CXGenerateKey(sessionKey_, environment_.random);
  if (code != kSealOk) CoreErrorLog(environment_, "Unable to generate the session key for uidai");
  return code;
}

std::int32_t UidaiModule::formUidaiEncryptedSessionKey() {
  crypto::Bytes ciphertext;
  std::int32_t code = crypto::CXRsaEncryptWithCertificateFile(sessionKey_, certificatePath_, ciphertext);
  if (code != kSealOk) {
    CoreErrorLog(environment_, "Unable to encrypt the session data using UIDAI Public key\n");
    return code == crypto::kCertificateNoRsaKey ? kNoUidaiPublicKey : code;
  }
  code = crypto::CXBase64Encode(ciphertext, fields_.uidaiSessionKey.Area());
  if (code != kSealOk) CoreErrorLog(environment_, "Unable to encode the session data\n");
  return code;
}

std::int32_t UidaiModule::formCorvexEncryptedSessionKey() {
  crypto::Bytes ciphertext;
  std::int32_t code = crypto::CXRsaEncryptWithKeyFile(sessionKey_, keyFilePath_, ciphertext);
  if (code != kSealOk) return code;
  code = crypto::CXBase64Encode(ciphertext, fields_.cxSessionKey.Area());
  if (code != kSealOk) CoreErrorLog(environment_, "Unable to encode the session data\n");
  return code;
}

std::int32_t UidaiModule::formDataTag() {
  std::string stamp;
  std::int32_t code = TakeTimeStamp(state_, environment_, stamp);
  if (code != kSealOk) {
    CoreErrorLog(environment_, "getTimeStamp failed");
    return code;
  }
  std::vector<crypto::SecureText> bios(1);
  code = formBioTag(environment_, state_.results.templateData.Bytes(), fields_.fingerId, bios[0]);
  if (code != kSealOk) {
    CoreErrorLog(environment_, "Unable to form the bioTag\n");
    return code;
  }
  text_ = PidText(stamp, fields_, bios);
  return SealTextIntoDataXml(text_, sessionKey_, fields_,
                             {"Unable to Encrypt the PID XML\n", "Unable to encode the PID XML\n"},
                             [this](std::string_view line) { CoreErrorLog(environment_, line); });
}

// The peer's "Hmac" is the SHA-256 digest of exactly the bytes the data block encrypts, itself encrypted with
// the session key (AES-256-ECB); it is not an RFC 2104 HMAC.
std::int32_t UidaiModule::formHmacTag() {
  crypto::Bytes digest;
  std::int32_t code = crypto::CXSha(crypto::AsBytes(text_), crypto::kSha256, digest);
  if (code != kSealOk) {
    CoreErrorLog(environment_, "Unable to compute sha for PID XML\n");
    return code;
  }
  crypto::Bytes ciphertext;
  code = crypto::CXAesEncrypt(digest, sessionKey_, ciphertext);
  if (code != kSealOk) {
    CoreErrorLog(environment_, "Unable to encrypt the computed sha for PID XML\n");
    return code;
  }
  code = crypto::CXBase64Encode(ciphertext, fields_.hmacXml.Area());
  if (code != kSealOk) CoreErrorLog(environment_, "Unable to encode the computed sha for PID XML\n");
  return code;
}

std::int32_t UidaiModule::getUidaiExpiryDate() {
  std::array<char, crypto::kExpiryDateArea> date{};
  const std::int32_t code = crypto::getCertificate(date, certificatePath_);
  if (code != kSealOk) {
    CoreErrorLog(environment_, "Unable to get the certificate expiry date\n");
    return code;
  }
  fields_.cCertificateExpiryDate.Assign(date.data());
  return kSealOk;
}

std::int32_t UidaiModule::formUidaiBlock() {
  Logger::Info("FilePath in FormUIDAI:");
  Logger::Info(state_.settings.certificatePath.View());
  SetPaths(std::string(state_.settings.certificatePath.View()), std::string(state_.settings.keyFile.View()));
  fields_.terminalId.Assign(kTerminalId);
  const auto templateBytes = state_.results.templateData.Bytes();
  if (templateBytes.empty()) {
    Logger::Error("$QVCore$ ISO Template is Empty");
    return kTemplateEmpty;
  }
  if (std::int32_t code = CheckTemplateInput(environment_, templateBytes, fields_.fingerId); code != kSealOk) {
    return code;
  }
  if (std::int32_t code = CheckXmlFragments(environment_, fields_); code != kSealOk) return code;

  static constexpr Step kSteps[] = {
      {&UidaiModule::generateUidaiSessionKey, "generateUidaiSessionKey failed"},
      {&UidaiModule::formUidaiEncryptedSessionKey, "formUidaiEncryptedSessionKey failed"},
      {&UidaiModule::formCorvexEncryptedSessionKey, "formCorvexEncryptedSessionKey failed"},
      {&UidaiModule::formDataTag, "formDataTag failed"},
      {&UidaiModule::formHmacTag, "formHmacTag failed"},
      {&UidaiModule::getUidaiExpiryDate, "getUidaiExpiryDate failed"},
  };
  return RunSteps(kSteps, [this](std::string_view line) { CoreErrorLog(environment_, line); });
}

std::int32_t UidaiModule::RunSteps(std::span<const Step> steps,
                                   const std::function<void(std::string_view)>& report) {
  for (const Step& step : steps) {
    const std::int32_t code = (this->*step.run)();
    if (code != kSealOk) {
      report(step.failureLine);
      Logger::Debug(Logger::Format("$QVCore$ Sealing run stopped with %d", code));
      return code;
    }
  }
  return kSealOk;
}

}  // namespace sarn::core::sealing
