// Ground truth of a finger or an impression, and its text and JSON forms.
//
// Text form:
//   # fpgen 1 seed=N impression=K class=C width=W height=H dpi=500 dx=.. dy=.. rotation=..
//   core x y
//   delta x y
//   minutia id x y angle ending|bifurcation
// positions in pixels with one decimal, angles in whole degrees (see fpgen.h for the frames). The master's truth
// has impression=master. The JSON form holds the same fields.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fpgen/patterns.h"
#include "fpgen/result.h"

namespace fpgen {

enum class FingerClass { Arch, TentedArch, LeftLoop, RightLoop, Whorl };
inline constexpr FingerClass kAllClasses[] = {FingerClass::Arch, FingerClass::TentedArch, FingerClass::LeftLoop,
                                              FingerClass::RightLoop, FingerClass::Whorl};

// "arch", "tented-arch", "left-loop", "right-loop", "whorl".
std::string_view ClassName(FingerClass fingerClass);
std::optional<FingerClass> ParseClass(std::string_view name);

using MinutiaType = patterns::MinutiaType;
std::string_view MinutiaTypeName(MinutiaType type);  // "ending", "bifurcation"

struct TruthPoint {
  double x = 0;
  double y = 0;
};

struct TruthMinutia {
  int id = 0;
  double x = 0;
  double y = 0;
  int angle = 0;  // whole degrees, [0, 360)
  MinutiaType type = MinutiaType::Ending;
};

inline constexpr int kMasterImpression = -1;

struct Truth {
  std::uint64_t seed = 0;
  int impression = 0;  // kMasterImpression for the master
  FingerClass fingerClass = FingerClass::Arch;
  int width = 0;
  int height = 0;
  int dpi = 500;
  double dx = 0;
  double dy = 0;
  double rotation = 0;
  std::vector<TruthPoint> cores;
  std::vector<TruthPoint> deltas;
  std::vector<TruthMinutia> minutiae;
};

std::string WriteTruthText(const Truth& truth);
std::string WriteTruthJson(const Truth& truth);
// The readers name the bad line ("line 4") or, for JSON, the place.
Result<Truth> ReadTruthText(std::string_view text);
Result<Truth> ReadTruthJson(std::string_view text);
// Chooses the form by the name's extension (".txt" or ".json").
Result<Truth> ReadTruthFile(const std::filesystem::path& file);

}  // namespace fpgen
