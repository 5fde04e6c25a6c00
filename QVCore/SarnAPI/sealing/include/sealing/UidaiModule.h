// The UIDAI sealing module: one fresh AES-256 session key per run, the key RSA-encrypted under the UIDAI
// certificate and under a partner key file, the "Pid" text encrypted into `dataXml`, its "Hmac" and the
// certificate's expiry date. The best-finger and two-finger builders run the same steps on their own texts.
// Every step assumes the caller holds the state's lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "crypto/SecureBytes.h"
#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

inline constexpr std::string_view kTerminalId = "public";

class UidaiModule {
 public:
  UidaiModule(state::CoreState& state, state::InstanceFields& fields, const state::SealEnvironment& environment);

  void SetPaths(std::filesystem::path certificate, std::filesystem::path keyFile);

  std::int32_t generateUidaiSessionKey();
  std::int32_t formUidaiEncryptedSessionKey();
  std::int32_t formCorvexEncryptedSessionKey();
  // The "Pid" text of the core's template, sealed into `dataXml`; records the encryption time stamp.
  std::int32_t formDataTag();
  // `hmacXml` from the module's text (the PID text, or one the caller put there).
  std::int32_t formHmacTag();
  std::int32_t getUidaiExpiryDate();

  // The run of every step over the core's template; 0 or the first failing step's code.
  std::int32_t formUidaiBlock();

  // One step of a run and the line its failure writes.
  struct Step {
    std::int32_t (UidaiModule::*run)();
    std::string_view failureLine;
  };
  // Runs `steps` in order; the first failure's line goes to `report` and its code is returned.
  std::int32_t RunSteps(std::span<const Step> steps, const std::function<void(std::string_view)>& report);

  const crypto::SecureBytes& SessionKey() const { return sessionKey_; }
  void SetText(crypto::SecureText text) { text_ = std::move(text); }
  const crypto::SecureText& Text() const { return text_; }

 private:
  state::CoreState& state_;
  state::InstanceFields& fields_;
  const state::SealEnvironment& environment_;
  std::filesystem::path certificatePath_;
  std::filesystem::path keyFilePath_;
  crypto::SecureBytes sessionKey_;
  crypto::SecureText text_;
};

}  // namespace sarn::core::sealing
