#include <array>
#include <string_view>

#include "fpgen/truth.h"

namespace fpgen {
namespace {

constexpr std::array<std::string_view, 5> kClassNames = {"arch", "tented-arch", "left-loop", "right-loop", "whorl"};

}  // namespace

std::string_view ClassName(FingerClass fingerClass) { return kClassNames[static_cast<int>(fingerClass)]; }

std::optional<FingerClass> ParseClass(std::string_view name) {
  for (FingerClass fingerClass : kAllClasses) {
    if (ClassName(fingerClass) == name) {
      return fingerClass;
    }
  }
  return std::nullopt;
}

std::string_view MinutiaTypeName(MinutiaType type) {
  return type == MinutiaType::Ending ? "ending" : "bifurcation";
}

}  // namespace fpgen
