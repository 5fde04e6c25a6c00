// The truth's JSON form: the header's fields, then arrays of cores, deltas and minutiae.
#include <string>

#include "fpgen/truth.h"
#include "json_value.h"
#include "truth_fields.h"

namespace fpgen {
namespace {

constexpr std::string_view kHeaderKeys[] = {"seed", "impression", "class", "width", "height",
                                            "dpi",  "dx",         "dy",    "rotation"};

std::string PointJson(const TruthPoint& p) {
  return "{\"x\": " + OneDecimalText(p.x) + ", \"y\": " + OneDecimalText(p.y) + "}";
}

template <typename T, typename Format>
std::string ArrayJson(const std::vector<T>& items, Format format) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i ? ",\n    " : "\n    ") + format(items[i]);
  }
  return text + (items.empty() ? "]" : "\n  ]");
}

bool ReadPoints(const JsonValue* array, std::vector<TruthPoint>& points) {
  if (!array || array->kind != JsonValue::Kind::Array) return false;
  for (const JsonValue& item : array->items) {
    const JsonValue* x = item.Find("x");
    const JsonValue* y = item.Find("y");
    TruthPoint p;
    if (!x || !y || x->kind != JsonValue::Kind::Number || y->kind != JsonValue::Kind::Number ||
        !ParseDouble(x->text, p.x) || !ParseDouble(y->text, p.y)) {
      return false;
    }
    points.push_back(p);
  }
  return true;
}

std::optional<std::string> ReadMinutia(const JsonValue& item, TruthMinutia& m) {
  const JsonValue* id = item.Find("id");
  const JsonValue* x = item.Find("x");
  const JsonValue* y = item.Find("y");
  const JsonValue* angle = item.Find("angle");
  const JsonValue* type = item.Find("type");
  if (!id || !x || !y || !angle || !type || !ParseInt(id->text, m.id) || !ParseDouble(x->text, m.x) ||
      !ParseDouble(y->text, m.y) || !ParseInt(angle->text, m.angle) || type->kind != JsonValue::Kind::String ||
      !ParseType(type->text, m.type)) {
    return "expected id, x, y, angle and type";
  }
  return CheckMinutia(m);
}

}  // namespace

std::string WriteTruthJson(const Truth& truth) {
  const std::string impression =
      truth.impression == kMasterImpression ? "\"master\"" : std::to_string(truth.impression);
  std::string text = "{\n  \"format\": \"fpgen\",\n  \"version\": 1,\n  \"seed\": " + std::to_string(truth.seed) +
                     ",\n  \"impression\": " + impression + ",\n  \"class\": " + JsonQuoted(ClassName(truth.fingerClass)) +
                     ",\n  \"width\": " + std::to_string(truth.width) + ",\n  \"height\": " + std::to_string(truth.height) +
                     ",\n  \"dpi\": " + std::to_string(truth.dpi) + ",\n  \"dx\": " + OneDecimalText(truth.dx) +
                     ",\n  \"dy\": " + OneDecimalText(truth.dy) + ",\n  \"rotation\": " + OneDecimalText(truth.rotation) +
                     ",\n  \"cores\": " + ArrayJson(truth.cores, PointJson) +
                     ",\n  \"deltas\": " + ArrayJson(truth.deltas, PointJson) + ",\n  \"minutiae\": " +
                     ArrayJson(truth.minutiae, [](const TruthMinutia& m) {
                       return "{\"id\": " + std::to_string(m.id) + ", \"x\": " + OneDecimalText(m.x) +
                              ", \"y\": " + OneDecimalText(m.y) + ", \"angle\": " + std::to_string(m.angle) +
                              ", \"type\": \"" + std::string(MinutiaTypeName(m.type)) + "\"}";
                     }) +
                     "\n}\n";
  return text;
}

Result<Truth> ReadTruthJson(std::string_view text) {
  auto parsed = ParseJson(text);
  if (!parsed) {
    return parsed.error();
  }
  const JsonValue& root = parsed.value();
  const JsonValue* format = root.Find("format");
  const JsonValue* version = root.Find("version");
  if (root.kind != JsonValue::Kind::Object || !format || format->text != "fpgen" || !version ||
      version->text != "1") {
    return Error{"format", "not an fpgen 1 truth"};
  }
  HeaderFields fields;
  for (std::string_view key : kHeaderKeys) {
    const JsonValue* value = root.Find(key);
    if (!value) {
      return Error{std::string(key), "missing"};
    }
    if (auto error = fields.Set(key, value->text)) {
      return Error{std::string(key), *error};
    }
  }
  Truth truth;
  if (auto error = fields.Complete(truth)) {
    return Error{"header", *error};
  }
  if (!ReadPoints(root.Find("cores"), truth.cores)) {
    return Error{"cores", "expected an array of {x, y}"};
  }
  if (!ReadPoints(root.Find("deltas"), truth.deltas)) {
    return Error{"deltas", "expected an array of {x, y}"};
  }
  const JsonValue* minutiae = root.Find("minutiae");
  if (!minutiae || minutiae->kind != JsonValue::Kind::Array) {
    return Error{"minutiae", "expected an array"};
  }
  for (std::size_t i = 0; i < minutiae->items.size(); ++i) {
    TruthMinutia m;
    if (auto error = ReadMinutia(minutiae->items[i], m)) {
      return Error{"minutiae[" + std::to_string(i) + "]", *error};
    }
    truth.minutiae.push_back(m);
  }
  return truth;
}

}  // namespace fpgen
