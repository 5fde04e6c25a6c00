// Steps that several sealed blocks share: the time stamp of a run, the checks of the caller's inputs, the
// "Pid" text, and the encryption of a plaintext text into `dataXml`.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/SecureBytes.h"
#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

inline constexpr std::size_t kLargestTemplateBytes = state::kTemplateCapacity;

// Writes the run's time stamp into `stamp` and the encryption time stamp; the crypto code on failure.
std::int32_t TakeTimeStamp(state::CoreState& state, const state::SealEnvironment& environment, std::string& stamp);

// -609 for a position outside 0..10 or a template over 2,000 bytes; -610 for a Demo or Pv text that is not
// empty and not one well-formed element. Each refusal writes a line to the error log.
std::int32_t CheckTemplateInput(const state::SealEnvironment& environment, std::span<const std::uint8_t> data,
                                int position);
std::int32_t CheckXmlFragments(const state::SealEnvironment& environment, const state::InstanceFields& fields);

// <Pid ts="..." ver="...">[Demo]<Bios>...</Bios>[Pv]</Pid>, the version escaped.
crypto::SecureText PidText(std::string_view stamp, const state::InstanceFields& fields,
                           const std::vector<crypto::SecureText>& bioElements);

// Failure lines of SealTextIntoDataXml, written through the builder's own log.
struct SealTextLines {
  std::string_view encryption;
  std::string_view encoding;
};

// AES-256 of the text's characters under `key`, Base64 into `dataXml`. `report` receives the failure line.
std::int32_t SealTextIntoDataXml(const crypto::SecureText& text, std::span<const std::uint8_t> key,
                                 state::InstanceFields& fields, const SealTextLines& lines,
                                 const std::function<void(std::string_view)>& report);

}  // namespace sarn::core::sealing
