// Field parsing and formatting shared by the truth's text and JSON forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fpgen/truth.h"

namespace fpgen {

bool ParseDouble(std::string_view text, double& value);
bool ParseInt(std::string_view text, int& value);
bool ParseUnsigned64(std::string_view text, std::uint64_t& value);
bool ParseType(std::string_view text, MinutiaType& type);
std::string OneDecimalText(double value);
std::string ImpressionText(int impression);  // "master" for the master
std::optional<std::string> CheckMinutia(const TruthMinutia& minutia);

// The header's key=value fields, checked and then copied into a truth.
class HeaderFields {
 public:
  // An error text for an unknown, repeated or malformed field.
  std::optional<std::string> Set(std::string_view key, std::string_view value);
  // An error text when a field is missing.
  std::optional<std::string> Complete(Truth& truth) const;

 private:
  Truth values_;
  unsigned seen_ = 0;
};

}  // namespace fpgen
