#include "sealing/SealingSteps.h"

#include <array>

#include "crypto/Aes.h"
#include "crypto/Base64.h"
#include "crypto/Random.h"
#include "logging/Logger.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/FingerPosition.h"
#include "sealing/SealResult.h"
#include "sealing/XmlFragments.h"

namespace sarn::core::sealing {

using logging::Logger;

std::int32_t TakeTimeStamp(state::CoreState& state, const state::SealEnvironment& environment, std::string& stamp) {
  std::array<char, crypto::kTimeStampArea> text{};
  const auto now = environment.clock ? environment.clock() : platform::clock::Now();
  const std::int32_t code = crypto::getTimeStamp(text, now);
  if (code != kSealOk) return code;
  stamp = text.data();
  state.results.encryptionTimeStamp.Assign(stamp);
  return kSealOk;
}

std::int32_t CheckTemplateInput(const state::SealEnvironment& environment, std::span<const std::uint8_t> data,
                                int position) {
  if (!FingerPositionName(position)) {
    CoreErrorLog(environment, "Finger position outside 0..10");
    return kOutsideLimits;
  }
  if (data.size() > kLargestTemplateBytes) {
    CoreErrorLog(environment, "Template longer than 2000 bytes");
    return kOutsideLimits;
  }
  return kSealOk;
}

std::int32_t CheckXmlFragments(const state::SealEnvironment& environment, const state::InstanceFields& fields) {
  for (const auto* fragment : {&fields.demoXml, &fields.pvXml}) {
    if (!fragment->Empty() && !IsOneWellFormedElement(fragment->View())) {
      CoreErrorLog(environment, fragment == &fields.demoXml ? "Demo XML is not one well-formed element"
                                                           : "Pv XML is not one well-formed element");
      return kBadXmlFragment;
    }
  }
  return kSealOk;
}

crypto::SecureText PidText(std::string_view stamp, const state::InstanceFields& fields,
                           const std::vector<crypto::SecureText>& bioElements) {
  crypto::SecureText text = "<Pid ts=\"";
  text += stamp;
  text += "\" ver=\"";
  text += EscapeXmlAttribute(fields.pidVersion.View());
  text += "\">";
  text += fields.demoXml.View();
  text += "<Bios>";
  for (const auto& element : bioElements) text += element;
  text += "</Bios>";
  text += fields.pvXml.View();
  text += "</Pid>";
  return text;
}

std::int32_t SealTextIntoDataXml(const crypto::SecureText& text, std::span<const std::uint8_t> key,
                                 state::InstanceFields& fields, const SealTextLines& lines,
                                 const std::function<void(std::string_view)>& report) {
  crypto::Bytes ciphertext;
  std::int32_t code = crypto::CXAesEncrypt(crypto::AsBytes(text), key, ciphertext);
  if (code != kSealOk) {
    report(lines.encryption);
    return code;
  }
  code = crypto::CXBase64Encode(ciphertext, fields.dataXml.Area());
  if (code != kSealOk) {
    report(lines.encoding);
    return code;
  }
  Logger::Debug(Logger::Format("$QVCore$ Sealed a text of %zu bytes into %zu ciphertext bytes", text.size(),
                               ciphertext.size()));
  return kSealOk;
}

}  // namespace sarn::core::sealing
