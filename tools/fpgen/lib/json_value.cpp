#include "json_value.h"

#include <cstdio>

namespace fpgen {
namespace {

constexpr int kMaxDepth = 8;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<JsonValue> Document() {
    JsonValue value;
    if (!Value(value, 0)) {
      return Failure();
    }
    SkipSpace();
    if (position_ != text_.size()) {
      message_ = "trailing text";
      return Failure();
    }
    return value;
  }

 private:
  Error Failure() const { return Error{"offset " + std::to_string(position_), message_}; }

  void SkipSpace() {
    while (position_ < text_.size() &&
           (text_[position_] == ' ' || text_[position_] == '\n' || text_[position_] == '\r' || text_[position_] == '\t')) {
      ++position_;
    }
  }

  bool Fail(const char* message) {
    message_ = message;
    return false;
  }

  bool Literal(std::string_view word, JsonValue& value, JsonValue::Kind kind) {
    if (text_.substr(position_, word.size()) != word) {
      return Fail("unexpected text");
    }
    position_ += word.size();
    value.kind = kind;
    value.text = std::string(word);
    return true;
  }

  bool String(std::string& out) {
    ++position_;  // opening quote
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c == '"') {
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        return Fail("control character in string");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (position_ >= text_.size()) break;
      const char e = text_[position_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        default: return Fail("unsupported escape");
      }
    }
    return Fail("unterminated string");
  }

  bool Number(JsonValue& value) {
    const std::size_t start = position_;
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') {
        ++position_;
      } else {
        break;
      }
    }
    if (position_ == start) {
      return Fail("unexpected text");
    }
    value.kind = JsonValue::Kind::Number;
    value.text = std::string(text_.substr(start, position_ - start));
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > kMaxDepth) {
      return Fail("nested too deeply");
    }
    SkipSpace();
    if (position_ >= text_.size()) {
      return Fail("unexpected end");
    }
    switch (text_[position_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind = JsonValue::Kind::String; return String(value.text);
      case 't': return Literal("true", value, JsonValue::Kind::Bool);
      case 'f': return Literal("false", value, JsonValue::Kind::Bool);
      case 'n': return Literal("null", value, JsonValue::Kind::Null);
      default: return Number(value);
    }
  }

  // Reads "item (, item)*" up to `close`, calling `item` for each.
  template <typename Item>
  bool Sequence(char close, Item item) {
    ++position_;
    SkipSpace();
    if (position_ < text_.size() && text_[position_] == close) {
      ++position_;
      return true;
    }
    while (true) {
      if (!item()) return false;
      SkipSpace();
      if (position_ >= text_.size()) return Fail("unexpected end");
      const char c = text_[position_++];
      if (c == close) return true;
      if (c != ',') return Fail("expected , or the closing bracket");
    }
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    return Sequence(']', [&] {
      value.items.emplace_back();
      return Value(value.items.back(), depth + 1);
    });
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    return Sequence('}', [&] {
      SkipSpace();
      if (position_ >= text_.size() || text_[position_] != '"') return Fail("expected a member name");
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (position_ >= text_.size() || text_[position_] != ':') return Fail("expected :");
      ++position_;
      value.members.emplace_back(std::move(key), JsonValue());
      return Value(value.members.back().second, depth + 1);
    });
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::string message_;
};

}  // namespace

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

Result<JsonValue> ParseJson(std::string_view text) { return Parser(text).Document(); }

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace fpgen
