// The fields of one core instance that the sealing builders read (request inputs) and write (sealed results).
#pragma once

#include <string>

#include "state/BoundedText.h"

namespace sarn::core::state {

inline constexpr std::size_t kInputTextWidth = 1024;
inline constexpr std::size_t kResultTextWidth = 200000;
inline constexpr std::size_t kShortIdWidth = 16;

struct InstanceFields {
  // Request inputs.
  int fingerId = 0;
  BoundedText<kInputTextWidth> pidVersion;
  BoundedText<kInputTextWidth> demoXml;
  BoundedText<kInputTextWidth> pvXml;
  BoundedText<kShortIdWidth> userId;
  BoundedText<kShortIdWidth> serialNumber;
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
};

}  // namespace sarn::core::state
