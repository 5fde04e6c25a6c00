// A small JSON reader: enough for the truth's JSON form (objects, arrays, strings, numbers, literals).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fpgen/result.h"

namespace fpgen {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;  // a number's digits as written, a string's content, "true" or "false"
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  const JsonValue* Find(std::string_view key) const;
};

// Refuses malformed text, nesting deeper than a few levels and trailing text, naming the byte offset.
Result<JsonValue> ParseJson(std::string_view text);

// A string with the characters JSON needs escaped, quoted.
std::string JsonQuoted(std::string_view text);

}  // namespace fpgen
