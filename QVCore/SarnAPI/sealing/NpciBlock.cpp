#include "sealing/NpciBlock.h"

#include <cstdio>

#include "logging/Logger.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/SealResult.h"
#include "sealing/UidaiModule.h"

namespace sarn::core::sealing {
namespace {

using logging::Logger;

constexpr std::size_t kDe63LengthOverhead = 6;  // the tag and length digits that follow the total
constexpr std::size_t kClearedDataXmlBytes = 100000;

void AppendSubField(std::string& element, int tag, std::string_view value) {
  char head[16];
  std::snprintf(head, sizeof head, "%d%d%d%03zu", 0, 0, tag, value.size());
  element += head;
  element += value;
}

}  // namespace

std::optional<std::string> PackDe63(std::string_view dataXml) {
  if (dataXml.size() > kLargestDe63Value) return std::nullopt;
  std::string element = std::to_string(dataXml.size() + kDe63LengthOverhead);
  AppendSubField(element, 1, dataXml);
  return element;
}

std::optional<std::string> PackDe127(std::string_view sessionKey, std::string_view expiryDate,
                                     std::string_view hmac) {
  for (auto value : {sessionKey, expiryDate, hmac}) {
    if (value.size() > kLargestDe127Value) return std::nullopt;
  }
  std::string element;
  AppendSubField(element, 1, sessionKey);
  AppendSubField(element, 2, expiryDate);
  AppendSubField(element, 3, hmac);
  return element;
}

std::int32_t formNpciData(state::CoreState& state, state::InstanceFields& fields,
                          const state::SealEnvironment& environment) {
  if (state.results.templateData.Length() == 0) {
    Logger::Error("$QVCore$ ISO Template is Empty");
    return kTemplateEmpty;
  }
  UidaiModule uidai(state, fields, environment);
  Logger::Info("$QVCore$ Encryption Function calls...");
  if (const std::int32_t code = uidai.formUidaiBlock(); code != kSealOk) return code;

  const auto de63 = PackDe63(fields.dataXml.View());
  const auto de127 = PackDe127(fields.uidaiSessionKey.View(), fields.cCertificateExpiryDate.View(),
                               fields.hmacXml.View());
  if (!de63 || !de127) {
    fields.dataXml.Wipe(kClearedDataXmlBytes);
    CoreErrorLog(environment, "NPCI Data size exit the max limit\n");
    return kNpciTooLong;
  }
  fields.de63.Assign(*de63);
  fields.de127.Assign(*de127);
  fields.dataXml.Clear();
  fields.cCertificateExpiryDate.Clear();
  fields.hmacXml.Clear();
  return kSealOk;
}

}  // namespace sarn::core::sealing
