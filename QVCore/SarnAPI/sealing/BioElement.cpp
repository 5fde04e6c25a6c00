#include "sealing/BioElement.h"

#include <string>

#include "crypto/Base64.h"
#include "sealing/CoreErrorLog.h"
#include "sealing/FingerPosition.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing {
namespace {

constexpr std::string_view kBase64FailureLine = "Unable to convert the data into Base64 format in formBioTag";

std::int32_t AppendTemplate(const state::SealEnvironment& environment, std::span<const std::uint8_t> data,
                            crypto::SecureText& element) {
  const std::int32_t code = AppendBase64(data, element);
  if (code != kSealOk) {
    element.clear();
    CoreErrorLog(environment, kBase64FailureLine);
    return code;
  }
  element += "</Bio>";
  return kSealOk;
}

}  // namespace

std::string_view RecordType(std::span<const std::uint8_t> data) {
  const bool fmr = data.size() >= 3 && data[0] == 'F' && data[1] == 'M' && data[2] == 'R';
  return fmr ? "FMR" : "FIR";
}

std::int32_t AppendBase64(std::span<const std::uint8_t> data, crypto::SecureText& out) {
  const auto length = crypto::Base64TextLength(data.size());
  if (!length) return crypto::kBase64TooLong;
  crypto::SecureText text(*length + 1, '\0');
  const std::int32_t code = crypto::CXBase64Encode(data, std::span<char>(text.data(), text.size()));
  if (code != crypto::kCryptoOk) return code;
  text.resize(*length);
  out += text;
  return kSealOk;
}

std::int32_t formBioTag(const state::SealEnvironment& environment, std::span<const std::uint8_t> templateBytes,
                        int position, crypto::SecureText& element) {
  const auto name = FingerPositionName(position);
  if (!name) return kOutsideLimits;
  element = "<Bio type = \"";
  element += RecordType(templateBytes);
  element += "\" posh = \"";
  element += *name;
  element += "\">";
  return AppendTemplate(environment, templateBytes, element);
}

std::int32_t formRbdBioTag(const state::SealEnvironment& environment, std::span<const std::uint8_t> templateBytes,
                           int position, int nfiq, int attempts, crypto::SecureText& element) {
  const auto name = FingerPositionName(position);
  if (!name) return kOutsideLimits;
  element = "<Bio nfiq = \"";
  element += std::to_string(nfiq);
  element += "\" na =\"";
  element += std::to_string(attempts);
  element += "\" pos=\"";
  element += *name;
  element += "\">";
  return AppendTemplate(environment, templateBytes, element);
}

}  // namespace sarn::core::sealing
