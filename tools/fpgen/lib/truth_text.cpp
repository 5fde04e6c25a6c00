// The truth's text form: a header line, then one line per core, delta and minutia.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "fpgen/truth.h"
#include "truth_fields.h"

namespace fpgen {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<Error> ReadHeader(const std::vector<std::string_view>& words, Truth& truth) {
  if (words.size() < 3 || words[0] != "#" || words[1] != "fpgen" || words[2] != "1") {
    return Error{"line 1", "not an fpgen 1 truth header"};
  }
  HeaderFields fields;
  for (std::size_t i = 3; i < words.size(); ++i) {
    const std::size_t equals = words[i].find('=');
    if (equals == std::string_view::npos) {
      return Error{"line 1", "expected key=value, got " + std::string(words[i])};
    }
    if (auto error = fields.Set(words[i].substr(0, equals), words[i].substr(equals + 1))) {
      return Error{"line 1", *error};
    }
  }
  if (auto error = fields.Complete(truth)) {
    return Error{"line 1", *error};
  }
  return std::nullopt;
}

std::optional<std::string> ReadBody(const std::vector<std::string_view>& words, Truth& truth) {
  const std::string_view kind = words[0];
  if (kind == "core" || kind == "delta") {
    TruthPoint point;
    if (words.size() != 3 || !ParseDouble(words[1], point.x) || !ParseDouble(words[2], point.y)) {
      return "expected " + std::string(kind) + " x y";
    }
    (kind == "core" ? truth.cores : truth.deltas).push_back(point);
    return std::nullopt;
  }
  if (kind == "minutia") {
    TruthMinutia m;
    if (words.size() != 6 || !ParseInt(words[1], m.id) || !ParseDouble(words[2], m.x) ||
        !ParseDouble(words[3], m.y) || !ParseInt(words[4], m.angle) || !ParseType(words[5], m.type)) {
      return "expected minutia id x y angle ending|bifurcation";
    }
    if (auto error = CheckMinutia(m)) {
      return error;
    }
    truth.minutiae.push_back(m);
    return std::nullopt;
  }
  return "unknown record " + std::string(kind);
}

}  // namespace

std::string WriteTruthText(const Truth& truth) {
  std::string text = "# fpgen 1 seed=" + std::to_string(truth.seed) + " impression=" + ImpressionText(truth.impression) +
                     " class=" + std::string(ClassName(truth.fingerClass)) + " width=" + std::to_string(truth.width) +
                     " height=" + std::to_string(truth.height) + " dpi=" + std::to_string(truth.dpi) +
                     " dx=" + OneDecimalText(truth.dx) + " dy=" + OneDecimalText(truth.dy) +
                     " rotation=" + OneDecimalText(truth.rotation) + "\n";
  for (const auto& core : truth.cores) {
    text += "core " + OneDecimalText(core.x) + " " + OneDecimalText(core.y) + "\n";
  }
  for (const auto& delta : truth.deltas) {
    text += "delta " + OneDecimalText(delta.x) + " " + OneDecimalText(delta.y) + "\n";
  }
  for (const auto& m : truth.minutiae) {
    text += "minutia " + std::to_string(m.id) + " " + OneDecimalText(m.x) + " " + OneDecimalText(m.y) + " " +
            std::to_string(m.angle) + " " + std::string(MinutiaTypeName(m.type)) + "\n";
  }
  return text;
}

Result<Truth> ReadTruthText(std::string_view text) {
  Truth truth;
  int lineNumber = 0;
  bool headerSeen = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    const auto words = Words(line);
    if (!headerSeen) {
      if (auto error = ReadHeader(words, truth)) {
        return *error;
      }
      headerSeen = true;
      continue;
    }
    if (words.empty()) {
      continue;
    }
    if (auto error = ReadBody(words, truth)) {
      return Error{"line " + std::to_string(lineNumber), *error};
    }
  }
  if (!headerSeen) {
    return Error{"line 1", "empty truth"};
  }
  return truth;
}

}  // namespace fpgen
