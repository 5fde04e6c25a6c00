// The fields of one core instance that the sealing builders read (request inputs) and write (sealed results).
#pragma once

#include <string>

#include "state/BoundedText.h"

namespace sarn::core::state {

inline constexpr std::size_t kInputTextWidth = 1024;
inline constexpr std::size_t kResultTextWidth = 200000;
inline constexpr std::size_t kUserIdWidth = 17;        // 16 characters
inline constexpr std::size_t kSerialNumberWidth = 128;  // as the status reply carries it
inline constexpr std::size_t kInstanceCertificatePathWidth = 2048;

struct InstanceFields {
  // Request inputs.
  int fingerId = 0;
  BoundedText<kInputTextWidth> pidVersion;
  BoundedText<kInputTextWidth> demoXml;
  BoundedText<kInputTextWidth> pvXml;
  BoundedText<kInputTextWidth> metaXml;  // stored, read by nothing
  BoundedText<kUserIdWidth> userId;
  BoundedText<kSerialNumberWidth> serialNumber;
  std::string appSessionId;  // copies of the application's texts, taken when they are set
  std::string appTimeStamp;

  // Sealed results.
  BoundedText<kInputTextWidth> terminalId;
  BoundedText<kResultTextWidth> dataXml;
  BoundedText<kResultTextWidth> uidaiSessionKey;
  BoundedText<kResultTextWidth> cxSessionKey;
  BoundedText<kResultTextWidth> hmacXml;
  BoundedText<kInputTextWidth> cCertificateExpiryDate;
  BoundedText<kResultTextWidth> de63;
  BoundedText<kResultTextWidth> de127;
  BoundedText<kResultTextWidth> bfdXml;  // never written: the best-finger block lands in dataXml

  // Capture results of the instance.
  int imageQuality = 0;     // NFIQ of the session's (chosen) capture
  int captureAttempts = 0;  // nothing changes it
  BoundedText<kInstanceCertificatePathWidth> certificatePath;
  float horizontalResolution = 0.0f;
  float verticalResolution = 0.0f;
};

}  // namespace sarn::core::state
