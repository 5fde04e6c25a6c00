#include "sealing/XmlFragments.h"

#include <array>
#include <vector>

namespace sarn::core::sealing {
namespace {

constexpr std::array<std::string_view, 5> kPredefinedEntities = {"amp", "lt", "gt", "quot", "apos"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsForbiddenControl(char c) { return static_cast<unsigned char>(c) < 0x20 && !IsBlank(c); }

// A cursor over the fragment that reads the pieces of XML one at a time.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  bool Take(char c) {
    if (Peek() != c || AtEnd()) return false;
    ++at_;
    return true;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++at_;
  }

  bool Name(std::string_view& name) {
    const std::size_t start = at_;
    if (!IsNameStart(Peek())) return false;
    while (!AtEnd() && IsNameChar(Peek())) ++at_;
    name = text_.substr(start, at_ - start);
    return true;
  }

  // After "&": a predefined or numeric reference up to its ";".
  bool Reference() {
    const std::size_t end = text_.find(';', at_);
    if (end == std::string_view::npos) return false;
    const std::string_view body = text_.substr(at_, end - at_);
    at_ = end + 1;
    if (body.size() >= 2 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      const std::string_view digits = body.substr(hex ? 2 : 1);
      if (digits.empty()) return false;
      for (char c : digits) {
        if (!(hex ? IsHexDigit(c) : IsDigit(c))) return false;
      }
      return true;
    }
    for (auto entity : kPredefinedEntities) {
      if (body == entity) return true;
    }
    return false;
  }

  // A quoted attribute value.
  bool AttributeValue() {
    const char quote = Peek();
    if (quote != '"' && quote != '\'') return false;
    ++at_;
    while (!AtEnd() && Peek() != quote) {
      const char c = text_[at_++];
      if (c == '<' || IsForbiddenControl(c)) return false;
      if (c == '&' && !Reference()) return false;
    }
    return Take(quote);
  }

  // The attributes of a start tag and its end: ">" (true, open) or "/>" (true, closed).
  bool TagRest(bool& selfClosing) {
    std::vector<std::string_view> seen;
    for (;;) {
      const bool hadBlank = IsBlank(Peek());
      SkipBlanks();
      if (Take('>')) {
        selfClosing = false;
        return true;
      }
      if (Take('/')) {
        selfClosing = true;
        return Take('>');
      }
      std::string_view name;
      if (!hadBlank || !Name(name)) return false;
      for (auto other : seen) {
        if (other == name) return false;
      }
      seen.push_back(name);
      SkipBlanks();
      if (!Take('=')) return false;
      SkipBlanks();
      if (!AttributeValue()) return false;
    }
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Reads one element from "<" to its end, with everything nested in it, without recursion.
bool ReadElement(Reader& reader) {
  std::vector<std::string_view> open;
  do {
    if (reader.Take('<')) {
      if (reader.Peek() == '!' || reader.Peek() == '?') return false;
      if (reader.Take('/')) {
        std::string_view name;
        if (open.empty() || !reader.Name(name) || name != open.back()) return false;
        reader.SkipBlanks();
        if (!reader.Take('>')) return false;
        open.pop_back();
        continue;
      }
      std::string_view name;
      bool selfClosing = false;
      if (!reader.Name(name) || !reader.TagRest(selfClosing)) return false;
      if (!selfClosing) open.push_back(name);
      continue;
    }
    if (open.empty() || reader.AtEnd()) return false;
    const char c = reader.Peek();
    reader.Take(c);
    if (IsForbiddenControl(c)) return false;
    if (c == '&' && !reader.Reference()) return false;
  } while (!open.empty());
  return true;
}

}  // namespace

std::string EscapeXmlAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

bool IsOneWellFormedElement(std::string_view text) {
  Reader reader(text);
  reader.SkipBlanks();
  if (reader.Peek() != '<' || !ReadElement(reader)) return false;
  reader.SkipBlanks();
  return reader.AtEnd();
}

}  // namespace sarn::core::sealing
