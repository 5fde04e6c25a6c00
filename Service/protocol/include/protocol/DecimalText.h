// Decimal texts of the socket: written without a NUL, read by C atoi's acceptance (leading white space, an
// optional sign, the leading digits, 0 when there are none) with the value clamped to the int32 range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarn::protocol {

std::int32_t ParseDecimal(std::string_view text);
std::string FormatDecimal(std::int32_t value);

}  // namespace sarn::protocol
