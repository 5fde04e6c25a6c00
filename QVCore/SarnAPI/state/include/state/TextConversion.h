// A 16-bit character text as a narrow text of the same length: the low byte of each character.
#pragma once

#include <string>
#include <string_view>

namespace sarn::core::state {

inline std::string NarrowText(std::u16string_view wide) {
  std::string narrow(wide.size(), '\0');
  for (std::size_t i = 0; i < wide.size(); ++i) narrow[i] = static_cast<char>(wide[i] & 0xFF);
  return narrow;
}

}  // namespace sarn::core::state
