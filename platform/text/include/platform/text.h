// Text between the kit's 8-bit fields, which hold UTF-8, and the UTF-16 of Java strings and COM strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sarn::platform::text {

// UTF-16 in, from a caller: nullopt when it holds an unpaired surrogate or U+0000, which no 8-bit field can carry.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

// UTF-8 out, to a caller: each ill-formed sequence (stray or truncated bytes, overlong forms, encoded surrogates,
// values past U+10FFFF) becomes one U+FFFD per maximal ill-formed part, as Unicode recommends.
std::u16string Utf8ToUtf16(std::string_view text);

// True when `text` is well-formed UTF-8.
bool IsWellFormedUtf8(std::string_view text);

}  // namespace sarn::platform::text
